; A dependency file named like a source is refused: the source stays.
 output "is_source.code"
 db 1
