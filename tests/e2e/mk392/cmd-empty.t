A command that expands to nothing is shown as an empty line, one that
expands to blanks only is shown with its blanks; neither runs.
=== file makefile
E =
all:
	$(E)
	$(E)   $(E)
	@echo done
=== run
mk392
echo "status $?"
=== stdout

   
done
status 0
