; Option values of 2048 characters or more are refused and the option ignored;
; 2047 characters still fit.
 db 7
