org 100
.end nop
 db low $
end
 db 5
