#!/usr/bin/env bash
# Makes a throw-away test CA and the server certificates the TLS tests need, in the folder
# given. Nothing of this is committed: every test run makes its own.
#   ca.pem                 the test CA, the only one the client is told to trust
#   good.pem/.key          127.0.0.1, 127.0.0.2 and localhost, signed by the test CA
#   expired.pem/.key       the same names, signed by the test CA, valid in 2020 only
#   wronghost.pem/.key     signed by the test CA for another name
#   stranger.pem/.key      127.0.0.1, signed by a CA nobody trusts
set -euo pipefail
dir=$1
cd "$dir"

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

ca() { # name subject
    key "$1.key"
    openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 2 -subj "$2" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
}

# leaf name CA san [startdate enddate]
leaf() {
    key "$1.key"
    openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$4"
    mkdir -p "db-$1"
    : >"db-$1/index.txt"
    echo 01 >"db-$1/serial"
    cat >"db-$1/ca.cnf" <<CNF
[ca]
default_ca = test
[test]
dir = db-$1
database = \$dir/index.txt
serial = \$dir/serial
new_certs_dir = \$dir
default_md = sha256
policy = any
copy_extensions = none
unique_subject = no
x509_extensions = ext
[any]
commonName = supplied
[ext]
basicConstraints = CA:FALSE
subjectAltName = $3
extendedKeyUsage = serverAuth
CNF
    local dates=(-days 2)
    [ $# -ge 6 ] && dates=(-startdate "$5" -enddate "$6")
    openssl ca -batch -notext -config "db-$1/ca.cnf" -cert "$2.pem" -keyfile "$2.key" \
        -in "$1.csr" -out "$1.pem" "${dates[@]}" 2>/dev/null
}

ca ca "/CN=Quorvane Test-CA"
ca stranger-ca "/CN=Fremde Test-CA"
leaf good ca "IP:127.0.0.1,IP:127.0.0.2,DNS:localhost" "127.0.0.1"
leaf expired ca "IP:127.0.0.1,DNS:localhost" "abgelaufen.test" 20200101000000Z 20200102000000Z
leaf wronghost ca "DNS:anderer-host.test" "anderer-host.test"
leaf stranger stranger-ca "IP:127.0.0.1,DNS:localhost" "fremd.test"
