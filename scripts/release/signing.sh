# Authenticode signing of the shipped programs with the organisation's own certificate (a .pfx), by
# osslsigncode: SHA-256, the certificates of the .pfx carried in the signature, and an RFC 3161
# timestamp when a server is named. Every signature is verified at once; one that does not verify
# stops the packaging. Sourced by scripts/package.

# zt_sign_program FILE PFX PASSWORD_FILE TIMESTAMP_URL (the last two may be empty)
zt_sign_program() {
    local file=$1 pfx=$2 password_file=$3 timestamp=$4
    local name args=(sign -pkcs12 "$pfx" -h sha256 -n ZtGnImcon)
    name=$(basename "$file")
    [ -z "$password_file" ] || args+=(-readpass "$password_file")
    [ -z "$timestamp" ] || args+=(-ts "$timestamp")
    rm -f "$file.signed"
    if ! osslsigncode "${args[@]}" -in "$file" -out "$file.signed" >"$file.log" 2>&1; then
        cat "$file.log" >&2
        echo "scripts/package: $name could not be signed with $pfx (a wrong password, a file that is" \
            "not a .pfx with its private key, or a timestamp server that did not answer): no archive written" >&2
        rm -f "$file.signed" "$file.log"
        return 1
    fi
    mv "$file.signed" "$file"
    rm -f "$file.log"
    zt_verify_signature "$file"
}

# Verifies the signature of FILE as a Windows client would: its digest, and a chain from the signing
# certificate to a root that this machine trusts or that the .pfx carried (an organisation's own
# certification authority).
zt_verify_signature() {
    local file=$1 name trusted="$1.trusted.pem"
    name=$(basename "$file")
    {
        [ ! -f /etc/ssl/certs/ca-certificates.crt ] || cat /etc/ssl/certs/ca-certificates.crt
        osslsigncode extract-signature -pem -in "$file" -out "$file.p7" >/dev/null 2>&1 &&
            openssl pkcs7 -in "$file.p7" -print_certs
    } >"$trusted"
    local status=0
    osslsigncode verify -in "$file" -CAfile "$trusted" >"$file.log" 2>&1 || status=$?
    rm -f "$trusted" "$file.p7"
    if [ "$status" -ne 0 ]; then
        cat "$file.log" >&2
        rm -f "$file.log"
        echo "scripts/package: the signature of $name does not verify (see above): no archive written." \
            "The certificate must be valid today and for code signing, and its chain must end in a root" \
            "that this machine trusts or that the .pfx carries (export it with every certificate of the" \
            "certification path)." >&2
        return 1
    fi
    rm -f "$file.log"
}
