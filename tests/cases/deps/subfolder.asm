; Not assembled itself: the source named in the options lies in a
; folder, and the rule names its files by the paths they were found under.
