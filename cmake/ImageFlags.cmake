# What administrators' tools look for in a program's header: terminal-server aware (a Remote Desktop
# session host then applies no compatibility shims to it), address space layout randomisation and
# data execution prevention (the linker's defaults, stated so that they stay).
add_link_options(LINKER:--tsaware LINKER:--dynamicbase LINKER:--nxcompat)
