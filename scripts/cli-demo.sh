#!/usr/bin/env bash
# Sets up the machine, builds, and shows the command-line tool at work against the
# simulated device: starts quarn-sim with three devices on loopback, finds them with
# quarnctl, runs a few commands on the first one, backs up all three at once into a
# temporary folder and shows what a change on the first one makes differ from its backup.
# The simulator then keeps running until Ctrl-C so that you can try quarnctl yourself
# from another terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quarn-sim quarnctl

bin=build/default/src
sim_out=$(mktemp)
backups=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$sim_out" "$backups"' EXIT

"$bin/sim/quarn-sim" --devices 3 >"$sim_out" &
sim_pid=$!
for _ in $(seq 50); do
  [ "$(wc -l <"$sim_out")" -ge 3 ] && break
  sleep 0.1
done
echo "== quarn-sim is running:"
cat "$sim_out"

echo
echo "== quarnctl discover --address 127.255.255.255"
"$bin/cli/quarnctl" discover --address 127.255.255.255

# The simulator's password, for every quarnctl verb that logs in.
export QUARN_PASSWORD=admin
first=$("$bin/cli/quarnctl" discover --address 127.0.0.2 | cut -f2,3 | tr '\t' ':')
echo
echo "== QUARN_PASSWORD=admin quarnctl exec $first --log Mode help"
"$bin/cli/quarnctl" exec "$first" --log Mode help

echo
echo "== QUARN_PASSWORD=admin quarnctl backup-all BACKUPS --address 127.255.255.255 --jobs 3"
summary=$("$bin/cli/quarnctl" backup-all "$backups" --address 127.255.255.255 --jobs 3)
echo "$summary"
# The summary's fields: MAC, name, address, outcome, file, reason.
latest=$(awk -F'\t' -v device="$first" '$3 == device { print $5 }' <<<"$summary")

echo
echo "== after \"Port 1234\" on the first device: quarnctl diff $first ${latest#"$backups"/}"
"$bin/cli/quarnctl" exec "$first" "Port 1234" >/dev/null
"$bin/cli/quarnctl" diff "$first" "$latest" || true

if [ "${1:-}" = "--no-wait" ]; then exit 0; fi
echo
echo "The simulator keeps running (user admin, password admin). Try, from another terminal:"
echo "  QUARN_PASSWORD=admin $bin/cli/quarnctl exec $first --log Mode \"mode client\" Mode"
echo "Press Ctrl-C to stop it."
wait "$sim_pid"
