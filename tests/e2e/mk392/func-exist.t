$(exist file text) gives the text when the file or directory exists and
nothing otherwise; the rest of the call is not looked at when the file is
missing.
=== file makefile
all:
	@echo [$(exist makefile yes it is there)] [$(exist nosuchfile)] [$(exist sub dir)]
=== file sub/keep
=== run
mk392 -r
=== stdout
[yes it is there] [] [dir]
