#!/usr/bin/env bash
# quarnctl discover against a fleet of simulated devices that all answer one request at
# once: SIMS quarn-sim processes of 200 devices each, on 127.0.1.1-200, 127.0.2.1-200, ...,
# sharing one discovery port on the loopback broadcast address. Prints how many devices
# quarnctl listed (and how many distinct addresses), and how long discover took.
#
#   bench/discover_fleet.sh BUILD_DIR [SIMS]      (SIMS 5 = 1,000 devices, 20 = 4,000)
#
# Loopback only: the request goes to 127.255.255.255, the simulators bind 127.0.x.y.
set -euo pipefail

build=${1:?usage: discover_fleet.sh BUILD_DIR [SIMS]}
sims=${2:-5}
per_sim=200
sim_bin="$build/src/sim/quarn-sim"
ctl_bin="$build/src/cli/quarnctl"
work=$(mktemp -d)
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until simulator i has printed a line for each of its devices.
wait_ready() {
    local out=$1
    for _ in $(seq 1 200); do
        [[ -f $out && $(wc -l <"$out") -ge $per_sim ]] && return 0
        sleep 0.05
    done
    echo "a simulator did not start: $(cat "$out" "$out.err" 2>/dev/null | tail -3)" >&2
    return 1
}

# The first simulator picks a free discovery port; the others share it.
port=0
for i in $(seq 1 "$sims"); do
    out="$work/sim$i.out"
    "$sim_bin" --devices "$per_sim" --first-address "127.0.$i.1" --discovery-port "$port" \
        --broadcast-address 127.255.255.255 --control-port 0 >"$out" 2>"$out.err" &
    pids+=($!)
    wait_ready "$out"
    if [[ $port == 0 ]]; then port=$(head -1 "$out" | sed 's/.*discovery port //'); fi
done

start=$(date +%s.%N)
"$ctl_bin" discover --address 127.255.255.255 --port "$port" >"$work/listed" 2>"$work/notes"
end=$(date +%s.%N)

listed=$(wc -l <"$work/listed")
distinct=$(cut -f2 "$work/listed" | sort -u | wc -l)
printf 'devices answering: %d\nlisted by quarnctl discover: %d (%d distinct addresses)\ntime: %.2f s\n' \
    "$((sims * per_sim))" "$listed" "$distinct" "$(echo "$end - $start" | bc)"
if [[ -s $work/notes ]]; then cat "$work/notes"; fi
