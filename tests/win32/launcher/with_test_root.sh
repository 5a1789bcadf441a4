#!/usr/bin/env bash
# Runs a command (a test program) where the system trusts one root only, the
# test root of make_trust_material.sh, and an https server of the test answers
# on 127.0.0.1. Wine takes its trusted roots from the host's certificate files,
# not from the prefix: in a mount namespace of its own, a folder holding only
# the test root is bound over /etc/ssl/certs, for this command and the
# programs it starts only. Root gets the mount namespace directly; any other
# user gets it inside a user namespace where it counts as root, which the
# kernel must allow (unprivileged user namespaces, Debian's default).
#
#   with_test_root.sh MATERIAL COMMAND...
#
# The command finds the server in TEST_TLS_FOLDER (the Unix path of the folder
# it serves) and TEST_TLS_PORTS ("trusted wrong-name untrusted", see
# tls_server.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
material=$(realpath "$1")
shift
if [ -z "${TEST_ROOT_NAMESPACE:-}" ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    as_root=(--map-root-user)
    if ! unshare "${as_root[@]}" --mount true 2>/dev/null; then
      echo "with_test_root.sh: the https cases need a mount namespace of their own:" \
        "run as root, or allow unprivileged user namespaces" >&2
      exit 1
    fi
  fi
  exec env TEST_ROOT_NAMESPACE=1 unshare "${as_root[@]}" --mount --propagation private \
    "$0" "$material" "$@"
fi
mount --bind "$material/bundle" /etc/ssl/certs

served=$(mktemp -d)
python3 "$here/tls_server.py" "$served" "$material" "$served/.ports" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$served"' EXIT
for _ in $(seq 100); do
  [ -f "$served/.ports" ] && break
  kill -0 "$server" 2>/dev/null || { echo "with_test_root.sh: the https server did not start" >&2; exit 1; }
  sleep 0.1
done
TEST_TLS_PORTS=$(cat "$served/.ports")
export TEST_TLS_FOLDER=$served TEST_TLS_PORTS
"$@"
