; In the listing the messages have the gnu form too.
 db 256
lab: jp nowhere
