# What administrators' tools look for in a program's header: terminal-server aware (a Remote Desktop
# session host then applies no compatibility shims to it), address space layout randomisation and
# data execution prevention (the linker's defaults, stated so that they stay).
add_link_options(LINKER:--tsaware LINKER:--dynamicbase LINKER:--nxcompat)
# The subsystem version of the oldest Windows that the programs start on (6.0), not the linker's 4.0,
# which marks a program of the last century and gets it treated as one.
add_link_options(LINKER:--major-subsystem-version,6 LINKER:--minor-subsystem-version,0)
# A guard value before the return address of every function that holds an array or takes the address
# of a local: an overrun that reaches it ends the program instead of returning where the input says.
# Linked statically (libssp.a, the link being -static): no library more ships.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)
