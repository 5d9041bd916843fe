$(protect text) leaves a text without blanks, quotes and backslashes as it
is and otherwise puts it in double quotes, with a backslash before each
double quote and backslash. The quoted result reaches the program as one
word.
=== file makefile
all:
	@printf '<%s>\n' $(protect abc) $(protect two words) $(protect it's)
=== run
mk392 -r
=== stdout
<abc>
<two words>
<it's>
