#!/usr/bin/env bash
# Makes, for one build, everything the tests of the update program's trust
# need, into OUT (no key is kept in the tree):
#   root.pem                  a test root; bundle/ holds only it, to stand for the
#                             system's trusted roots (see with_test_root.sh)
#   localhost.pem, wrong-name.pem, untrusted.pem (and .key)
#                             TLS server certificates: for localhost from the test
#                             root, for another name from it, and a self-signed one
#                             for localhost
#   signer_standin.exe        the stand-in signed with Authenticode by the
#                             publisher's certificate (from the test root);
#                             publisher.updateSigner its fingerprint line
#   other_signer_standin.exe  signed by another publisher's certificate (from the
#                             test root)
#   self_signed_standin.exe   signed by a self-signed certificate
#   publisher.updateKey       the publisher's 4096-bit RSA key, and standin.signature
#                             the signature line of the stand-in made with it
#   key2048.updateKey, key2048.signature, key1024.updateKey, key1024.signature,
#   ec.updateKey, other.signature
#                             other keys and their signatures of the stand-in
#   standin.sha256            the stand-in's SHA-256
#
#   make_trust_material.sh OUT STANDIN.exe UPDATE_KEY_SH
set -euo pipefail
out=$1
standin=$(realpath "$2")
update_key=$(realpath "$3")

rm -rf "$out"
mkdir -p "$out/bundle"
cd "$out"
days=30

openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=Launcher Test Root" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout root.key -out root.pem 2>/dev/null
cp root.pem bundle/ca-certificates.crt

# issue NAME SUBJECT EXTENSIONS: NAME.pem and NAME.key, issued by the test root.
issue() {
  openssl req -new -newkey rsa:2048 -nodes -subj "$2" -keyout "$1.key" -out "$1.csr" 2>/dev/null
  printf '%s\n' "$3" >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA root.pem -CAkey root.key -CAcreateserial -days "$days" \
    -extfile "$1.ext" -out "$1.pem" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}
server='keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth'
code='keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning'
issue localhost "/CN=localhost" "$server
subjectAltName=DNS:localhost"
issue wrong-name "/CN=wrong.example" "$server
subjectAltName=DNS:wrong.example"
openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=localhost" \
  -addext subjectAltName=DNS:localhost -keyout untrusted.key -out untrusted.pem 2>/dev/null
issue publisher-code "/CN=Launcher Test Publisher" "$code"
issue other-code "/CN=Another Publisher" "$code"
openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=Launcher Test Publisher" \
  -addext keyUsage=digitalSignature -addext extendedKeyUsage=codeSigning \
  -keyout self-signed-code.key -out self-signed-code.pem 2>/dev/null

# sign CERTIFICATE OUTPUT: the stand-in with an Authenticode signature.
sign() {
  osslsigncode sign -certs "$1.pem" -key "$1.key" -h sha256 -in "$standin" -out "$2" >/dev/null
  [ -s "$2" ]
}
sign publisher-code signer_standin.exe
sign other-code other_signer_standin.exe
sign self-signed-code self_signed_standin.exe
"$update_key" signer publisher-code.pem >publisher.updateSigner

# The publisher's keys, made and used as a publisher does.
"$update_key" new publisher.pem 4096 >publisher.updateKey
"$update_key" sign publisher.pem "$standin" >standin.signature
"$update_key" new key2048.pem 2048 >key2048.updateKey
"$update_key" sign key2048.pem "$standin" >key2048.signature
"$update_key" new other.pem 2048 >/dev/null
"$update_key" sign other.pem "$standin" >other.signature
# Keys the launcher refuses, which the script would not make.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out key1024.pem 2>/dev/null
"$update_key" key key1024.pem >key1024.updateKey
"$update_key" sign key1024.pem "$standin" >key1024.signature
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec.pem 2>/dev/null
"$update_key" key ec.pem >ec.updateKey

sha256sum "$standin" | cut -c1-64 >standin.sha256
