; hangs: a repeat prefix with a count of 2147483647 parses one statement per repetition in every pass, hours of work
 .2147483647 nop
