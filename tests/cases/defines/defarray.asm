; DEFARRAY elements, selected by an index wherever the array's name stands.
	DEFINE E T[5]
	DEFINE F T
x	equ 5
y	equ 2
	DEFARRAY A 1, <2,3>, <x!>y>
	DEFARRAY T 10,20,30
	db T[0], T[2], T [1]]
	db A[0], A[1], A[2]
lab1	T[3]
lab2	T
lab3	E
lab4	F
	IFDEF T
	ENDIF
	DEFARRAY
	DEFARRAY U
	DEFARRAY V <1,2
	DEFARRAY W 7,
	db W[0] W[1]
