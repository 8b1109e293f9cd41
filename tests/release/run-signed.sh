#!/usr/bin/env bash
# Runs the signed ZtGnImcon.exe of an unpacked archive under Wine, unattended, through its signed
# console companion ZtGnImcon.com (as a prompt starts it), on a prepared workstation: the stand-in engine and its catalogue in the current folder, where the program looks
# for the engine first. It must do its whole job: exit code 0 and Conexiones.ini as expected.
# Runs where Wine is (tests/release/signed.sh starts it there).
#
# Usage: run-signed.sh UNPACKED_DIR ENGINE_DLL WORK_DIR WINEPREFIX
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: run-signed.sh UNPACKED_DIR ENGINE_DLL WORK_DIR WINEPREFIX" >&2 && exit 2; }
unpacked=$1 engine=$2 work=$3
# In the emulated machine, the prefix that its tests use, on its own disk (scripts/vm.sh).
prefix=$4
[ -z "${ZT_PREFIX_DIR:-}" ] || prefix=$ZT_PREFIX_DIR/wineprefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

station="$work/estacion"
rm -rf "$station"
mkdir -p "$station"
cp "$engine" "$station/IDAPI32.DLL"
printf '%s\n' '[DATABASES\NOMINA\DB INFO]' 'TYPE=MSSQL' '[DATABASES\NOMINA\DB OPEN]' 'SERVER NAME=SRVDATOS' \
    'DATABASE NAME=Nomina' '[DATABASES\ARCHIVO\DB INFO]' 'TYPE=STANDARD' '[DATABASES\Zentor7\DB INFO]' \
    'TYPE=MSSQL' '[DATABASES\Zentor7\DB OPEN]' 'SERVER NAME=SRVDATOS' 'DATABASE NAME=GENTE' >"$station/aliases.cfg"
expected=$(printf '%s\r\n' '[NOMINA]' 'DriverID=MSSQL' 'Server=SRVDATOS' 'DataBase=Nomina' 'User_Name=' 'Password=' \
    '' '[Zentor7]' 'DriverID=MSSQL' 'Server=SRVDATOS' 'DataBase=GENTE' 'User_Name=' 'Password=' '' | base64 -w0)

# The fixed output folder of the prefix's drive C:, emptied of earlier results.
drive_c=$(cd / && wine winepath -u 'C:\' 2>/dev/null | tr -d '\r')
output="${drive_c%/}/zentor/version"
mkdir -p "$output"
rm -f "$output/Conexiones.ini" "$output/Conexiones.ini.bak"

status=0
(cd "$station" && wine "$unpacked/ZtGnImcon.com" /importar "/registro=Z:${station//\//\\}\\registro.log") \
    </dev/null >"$station/output.txt" 2>&1 || status=$?
failed=0
if [ "$status" -ne 0 ]; then
    echo "FAILED: the signed program ended with exit code $status"
    failed=1
fi
if [ ! -f "$output/Conexiones.ini" ] || [ "$(base64 -w0 <"$output/Conexiones.ini")" != "$expected" ]; then
    echo "FAILED: Conexiones.ini is not the one expected"
    failed=1
fi
if [ "$failed" -ne 0 ]; then
    cat "$station/registro.log" 2>/dev/null || true
    [ ! -f "$output/Conexiones.ini" ] || cat -A "$output/Conexiones.ini"
else
    echo "the signed ZtGnImcon.com and ZtGnImcon.exe ran under $(wine --version 2>/dev/null) and wrote Conexiones.ini:"
    cat "$station/registro.log" | tr -d '\r'
fi
rm -f "$output/Conexiones.ini" "$output/Conexiones.ini.bak"
exit "$failed"
