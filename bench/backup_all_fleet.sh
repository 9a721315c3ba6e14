#!/usr/bin/env bash
# quarnctl backup-all against a fleet of simulated devices that each answer every command
# late: one quarn-sim process of DEVICES devices on 127.0.0.2, 127.0.0.3, ..., answering
# after DELAY ms, discovery on the loopback broadcast address and a free port. Backs them
# all up with --jobs 1 and with --jobs JOBS, each into a fresh folder, and prints both
# times (discovery's second included) and their ratio.
#
#   bench/backup_all_fleet.sh BUILD_DIR [DEVICES] [DELAY] [JOBS]     (default 100 20 32)
#
# Loopback only: the request goes to 127.255.255.255, the simulator binds 127.0.0.x.
set -euo pipefail

build=${1:?usage: backup_all_fleet.sh BUILD_DIR [DEVICES] [DELAY] [JOBS]}
devices=${2:-100}
delay=${3:-20}
jobs=${4:-32}
sim_bin="$build/src/sim/quarn-sim"
ctl_bin="$build/src/cli/quarnctl"
work=$(mktemp -d)
sim_pid=""

cleanup() {
    if [[ -n $sim_pid ]]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$sim_bin" --devices "$devices" --first-address 127.0.0.2 --discovery-port 0 \
    --broadcast-address 127.255.255.255 --control-port 0 --password bench \
    --reply-delay "$delay" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 1 200); do
    [[ $(wc -l <"$work/sim.out") -ge $devices ]] && break
    sleep 0.05
done
if [[ $(wc -l <"$work/sim.out") -lt $devices ]]; then
    echo "the simulator did not start: $(tail -3 "$work/sim.err")" >&2
    exit 1
fi
port=$(head -1 "$work/sim.out" | sed 's/.*discovery port //')

# Runs backup-all with the given number of jobs; prints the seconds it took.
backup_all() {
    local n=$1 start end backed
    start=$(date +%s.%N)
    QUARN_PASSWORD=bench "$ctl_bin" backup-all "$work/jobs$n" --address 127.255.255.255 --port "$port" \
        --jobs "$n" >"$work/summary$n" 2>"$work/progress$n" || {
        echo "backup-all --jobs $n failed: $(tail -3 "$work/progress$n")" >&2
        exit 1
    }
    end=$(date +%s.%N)
    backed=$(grep -c $'\tbacked-up\t' "$work/summary$n" || true)
    if [[ $backed -ne $devices ]]; then
        echo "backup-all --jobs $n backed up $backed of $devices devices" >&2
        exit 1
    fi
    echo "$end - $start" | bc
}

sequential=$(backup_all 1)
parallel=$(backup_all "$jobs")
printf 'devices: %d, each answering after %d ms\n' "$devices" "$delay"
printf 'backup-all --jobs 1:  %6.2f s\n' "$sequential"
printf 'backup-all --jobs %d: %6.2f s\n' "$jobs" "$parallel"
printf 'ratio: %.3f (at most 0.1 wanted)\n' "$(echo "$parallel / $sequential" | bc -l)"
