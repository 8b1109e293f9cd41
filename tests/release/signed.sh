#!/usr/bin/env bash
# Signing with an organisation's own certificate, on the clones that reproducible.sh packaged: a
# throwaway code-signing certificate made here signs the second clone's release (scripts/package
# --sign); every program verifies against that certificate, and with their signatures removed they are
# byte for byte the first clone's unsigned programs. Signatures that cannot be made or do not verify
# stop the packaging with a message and leave no signed archive. Needs no network.
#
# Usage: signed.sh CLONES_DIR WORK_DIR
# Leaves the signed archive unpacked in WORK_DIR/firmado, for run-signed.sh to run under Wine.
# Exits non-zero on any failure.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 2 ] || { echo "usage: signed.sh CLONES_DIR WORK_DIR" >&2 && exit 2; }
clones=$1 work=$2
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
cd "$work"
# The organisation's certificate: self-signed, for code signing, in a .pfx with a password.
openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 2 -subj "/O=Organismo de prueba/CN=Firma de prueba" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=critical,codeSigning" \
    -keyout firma.key -out firma.pem 2>/dev/null
printf 'clave de prueba\n' >clave.txt
printf 'otra clave\n' >otra-clave.txt
openssl pkcs12 -export -inkey firma.key -in firma.pem -passout file:clave.txt -out firma.pfx
# A certificate of an authority that neither this machine nor its .pfx carries.
openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 2 -subj "/CN=Autoridad ajena" \
    -keyout ajena.key -out ajena.pem 2>/dev/null
openssl req -newkey rsa:3072 -nodes -subj "/CN=Firma sin cadena" -keyout hoja.key -out hoja.csr 2>/dev/null
printf 'keyUsage=critical,digitalSignature\nextendedKeyUsage=critical,codeSigning\n' >hoja.ext
openssl x509 -req -sha256 -days 2 -in hoja.csr -CA ajena.pem -CAkey ajena.key -CAcreateserial \
    -extfile hoja.ext -out hoja.pem 2>/dev/null
openssl pkcs12 -export -inkey hoja.key -in hoja.pem -passout pass: -out hoja-sin-cadena.pfx
# A code-signing certificate that expired long ago (made by a throwaway authority of its own, which
# can set the dates), and one that is valid but made for servers, not for code signing.
touch index.txt && echo 01 >serial
printf '%s\n' '[ca]' 'default_ca = propia' '[propia]' 'dir = .' 'database = index.txt' 'new_certs_dir = .' \
    'serial = serial' 'default_md = sha256' 'policy = cualquiera' 'unique_subject = no' '[cualquiera]' \
    'commonName = supplied' '[firma]' 'keyUsage = critical,digitalSignature' \
    'extendedKeyUsage = critical,codeSigning' >vencida.cnf
openssl req -new -newkey rsa:3072 -nodes -subj "/CN=Firma vencida" -keyout vencida.key -out vencida.csr 2>/dev/null
openssl ca -batch -config vencida.cnf -selfsign -keyfile vencida.key -in vencida.csr -startdate 20200101000000Z \
    -enddate 20200201000000Z -extensions firma -out vencida.pem 2>/dev/null
openssl pkcs12 -export -inkey vencida.key -in vencida.pem -passout pass: -out vencida.pfx
openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 2 -subj "/CN=Firma de servidor" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=critical,serverAuth" \
    -keyout servidor.key -out servidor.pem 2>/dev/null
openssl pkcs12 -export -inkey servidor.key -in servidor.pem -passout pass: -out servidor.pfx

package() {
    (cd -P "$clones/second" && env -u SOURCE_DATE_EPOCH -u ZT_BUILD_DIR scripts/package "$@")
}
signed_archives() {
    find "$clones/second/build-i686/package" -name '*-firmado.zip'
}

# Packaging that must stop, with a message that says SAID, and leave no signed archive.
refused() {
    local said=$1 status=0
    shift
    package "$@" >refused.log 2>&1 || status=$?
    [ "$status" -ne 0 ] || fail "scripts/package $*: succeeded"
    grep -q "scripts/package: .*$said" refused.log ||
        { tail -n 5 refused.log && fail "scripts/package $*: no message that it $said"; }
    [ -z "$(signed_archives)" ] || fail "scripts/package $*: left a signed archive"
}
refused "could not be signed" --sign "$work/firma.pfx" --password-file "$work/otra-clave.txt"
refused "does not verify" --sign "$work/hoja-sin-cadena.pfx"
refused "does not verify" --sign "$work/vencida.pfx"
refused "does not verify" --sign "$work/servidor.pfx"
# A timestamp server that does not answer (nothing listens on this machine's discard port).
refused "could not be signed" --sign "$work/firma.pfx" --password-file "$work/clave.txt" \
    --timestamp http://127.0.0.1:9/

package --sign "$work/firma.pfx" --password-file "$work/clave.txt" >signed.log 2>&1 ||
    { tail -n 30 signed.log && echo "FAILED: scripts/package --sign" && exit 1; }
signed=$(signed_archives)
unsigned=("$clones/first/build-i686/package/"*.zip)
[ "$(basename "$signed")" = "$(basename "${unsigned[0]}" .zip)-firmado.zip" ] ||
    fail "the signed archive is named $(basename "$signed")"
/usr/bin/python3 "$ROOT/tests/release/check_release.py" --archive "$signed" || fail "release check of the signed archive"

mkdir firmado sin-firmar
(cd firmado && unzip -q "$signed")
(cd sin-firmar && unzip -q "${unsigned[0]}")
cmp firmado/LEAME.txt sin-firmar/LEAME.txt || fail "the guide differs"
for program in ZtGnImcon.exe ZtGnImcon.com ZtError.dll; do
    osslsigncode verify -CAfile firma.pem -in "firmado/$program" >"verify-$program.log" 2>&1 ||
        { cat "verify-$program.log" && fail "$program: the signature does not verify against the certificate"; }
    grep -q "Message digest algorithm *: SHA256" "verify-$program.log" || fail "$program: not signed with SHA-256"
    ! osslsigncode verify -CAfile ajena.pem -in "firmado/$program" >/dev/null 2>&1 ||
        fail "$program: the signature verifies against another certificate too"
    osslsigncode remove-signature -in "firmado/$program" -out "$program.sin-firma" >/dev/null
    cmp "$program.sin-firma" "sin-firmar/$program" ||
        fail "$program: without its signature it is not the unsigned program of the commit"
done

[ "$failures" -eq 0 ] || { echo "$failures failed" && exit 1; }
echo "signed, verified, and unsigned again to the commit's bytes: $(basename "$signed")"
