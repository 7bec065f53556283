; The predefined symbols; _ERRORS follows the errors counted so far.
 db _BRIMVEX,_RELEASE,_VERSION
 db _ERRORS
 db nosuch
 db _ERRORS,_WARNINGS
 db _ERRORS*2+1
