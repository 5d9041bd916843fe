File times count to the nanosecond: a dependency changed 0.3 s after its
target was made is newer (and one 0.05 s before it is not), -d shows the
fraction after the seconds, and times past 2038 and past 2106 compare as
any other (the seconds then take more hexadecimal digits). A missing file
still shows 0x80000000, without a fraction.
=== file makefile
prog: a b
	@echo link
late: c
	@echo late
gone: nothere
	@echo gone
=== file nothere
=== run
touch -d @1799000999.1 prog b
touch -d @1799000999.4 a
mk392 -r -dd; echo "status $?"
touch -d @1799000999.05 a
mk392 -r -q; echo "earlier a: $?"
touch -d @2147483647.9 late
touch -d @2147483648.1 c
mk392 -r -d late; echo "status $?"
touch -d @4294967296.25 late
touch -d @4294967296.5 c
mk392 -r -d late; echo "status $?"
touch -d @4294967296.75 late
mk392 -r -dd late; echo "status $?"
touch -d @4294967296.75 nothere
mk392 -r -d gone; echo "status $?"
=== stdout
prog (0x6b3a93a7.100000000) older than a (0x6b3a93a7.400000000)
prog (0x6b3a93a7.100000000) newer than b (0x6b3a93a7.100000000)
link
status 0
earlier a: 0
late (0x7fffffff.900000000) older than c (0x80000000.100000000)
late
status 0
late (0x100000000.250000000) older than c (0x100000000.500000000)
late
status 0
late (0x100000000.750000000) newer than c (0x100000000.500000000)
status 0
gone (0x80000000) older than nothere (0x100000000.750000000)
gone
status 0
