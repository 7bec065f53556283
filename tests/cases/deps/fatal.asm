; A fatal error ends the run without a rule, and without the earlier one.
 output "fatal.code"
 include "nosuch.inc"
