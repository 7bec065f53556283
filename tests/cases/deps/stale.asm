; A run with errors writes no rule and removes the one an earlier run left.
 output "stale.code"
 ld a,300
