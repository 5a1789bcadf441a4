#!/usr/bin/env bash
# The publisher's signing of update programs, for the online update of
# launcher.exe. Needs bash and openssl (on Windows: Git Bash has both).
#
#   update-key.sh new KEY.pem [BITS]     make a key pair: the private key goes to
#                                        KEY.pem (never overwritten), BITS 2048 to
#                                        4096 (3072 when not given); prints the
#                                        updateKey line for launcher.ini
#   update-key.sh key KEY.pem            prints the updateKey line of a key again
#   update-key.sh sign KEY.pem PROGRAM   prints the signature line for update.ini
#                                        that names PROGRAM, e.g. update.exe
#   update-key.sh signer CERTIFICATE     prints the updateSigner line for
#                                        launcher.ini: the SHA-256 fingerprint of
#                                        the certificate (PEM or DER) that signs
#                                        your programs with Authenticode
#
# Keep KEY.pem away from your web server and out of what you ship: whoever
# holds it can make players run any program. The updateKey line goes into the
# launcher.ini that you ship with the game; a key changed later reaches only
# players whose launcher.ini you replace by another road, so make it once.
set -euo pipefail

usage() {
  awk 'NR > 1 && /^# Keep/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
  exit 2
}

# One base64 line, as launcher.ini and update.ini take it.
base64_line() { openssl base64 -A; echo; }

command=${1:-}
case "$command" in
  new)
    [ $# -ge 2 ] && [ $# -le 3 ] || usage
    key=$2
    bits=${3:-3072}
    if ! [[ "$bits" =~ ^[0-9]+$ ]] || [ "$bits" -lt 2048 ] || [ "$bits" -gt 4096 ]; then
      echo "update-key.sh: the key must have 2048 to 4096 bits" >&2
      exit 1
    fi
    if [ -e "$key" ]; then
      echo "update-key.sh: $key exists; a new key would lock out every launcher.ini shipped with the old one" >&2
      exit 1
    fi
    (umask 077 && openssl genpkey -algorithm RSA -pkeyopt "rsa_keygen_bits:$bits" -out "$key" 2>/dev/null)
    printf 'updateKey='
    openssl pkey -in "$key" -pubout -outform DER | base64_line
    ;;
  key)
    [ $# -eq 2 ] || usage
    printf 'updateKey='
    openssl pkey -in "$2" -pubout -outform DER | base64_line
    ;;
  sign)
    [ $# -eq 3 ] || usage
    printf 'signature='
    openssl dgst -sha256 -sign "$2" "$3" | base64_line
    ;;
  signer)
    [ $# -eq 2 ] || usage
    fingerprint=$(openssl x509 -in "$2" -noout -fingerprint -sha256 2>/dev/null ||
      openssl x509 -inform DER -in "$2" -noout -fingerprint -sha256)
    fingerprint=${fingerprint#*=}
    echo "updateSigner=${fingerprint//:/}"
    ;;
  *)
    usage
    ;;
esac
