org 100
 dw org
