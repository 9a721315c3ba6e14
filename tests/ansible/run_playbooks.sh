#!/usr/bin/env bash
# Runs the playbooks beside this script, then the collection's example playbook, with
# the velmo.quarn collection of this repository against quarn-sim on loopback, and has
# ansible-doc parse the documentation of every module. The playbooks check the results
# with assert tasks; any failure fails the script. Everything Ansible writes goes into
# a temporary folder, removed on exit together with the simulator.
# Usage: run_playbooks.sh QUARNCTL QUARN_SIM
# Exit 77 (skipped) when ansible-playbook is not installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
quarnctl=$1
quarn_sim=$2
collection=$repo/ansible/ansible_collections/velmo/quarn
modules=(quarn_discover quarn_backup quarn_restore quarn_command)
devices=3

if ! command -v ansible-playbook >/dev/null || ! command -v ansible-doc >/dev/null; then
  echo "skipped: ansible-playbook is not installed (scripts/setup.sh installs ansible-core)"
  exit 77
fi

work=$(mktemp -d)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# No user configuration, home folder or installed collection takes part.
mkdir -p "$work/home" "$work/local" "$work/remote"
cat >"$work/ansible.cfg" <<CFG
[defaults]
retry_files_enabled = False
interpreter_python = auto_silent
CFG
export HOME=$work/home
export ANSIBLE_CONFIG=$work/ansible.cfg
export ANSIBLE_LOCAL_TEMP=$work/local
export ANSIBLE_REMOTE_TEMP=$work/remote
export ANSIBLE_COLLECTIONS_PATH=$repo/ansible
export ANSIBLE_COLLECTIONS_SCAN_SYS_PATH=False
export ANSIBLE_NOCOLOR=1
export PYTHONDONTWRITEBYTECODE=1

echo "== ansible-doc parses the documentation of each module"
for module in "${modules[@]}"; do
  ansible-doc --json -t module "velmo.quarn.$module" >"$work/doc.json"
  python3 - "$work/doc.json" "velmo.quarn.$module" <<'PY'
import json, sys
name = sys.argv[2]
entry = json.load(open(sys.argv[1])).get(name)
if entry is None:
    sys.exit("%s: ansible-doc found no documentation" % name)
doc = entry.get("doc") or {}
missing = [part for part, value in (("DOCUMENTATION", doc.get("options")), ("EXAMPLES", entry.get("examples")),
                                    ("RETURN", entry.get("return"))) if not value]
if doc.get("module") != name.rsplit(".", 1)[1] or missing:
    sys.exit("%s: documentation incomplete: %s" % (name, ", ".join(missing) or "module name"))
print("%s: %d options, %d return values" % (name, len(doc["options"]), len(entry["return"])))
PY
done

echo "== quarn-sim: $devices devices on loopback"
password='s3cret pass'
"$quarn_sim" --devices "$devices" --discovery-port 0 --control-port 0 --password "$password" >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 50); do
  [ "$(wc -l <"$work/sim.out")" -ge "$devices" ] && break
  sleep 0.1
done
cat "$work/sim.out"
if [ "$(wc -l <"$work/sim.out")" -ne "$devices" ]; then
  echo "quarn-sim did not start its $devices devices"
  exit 1
fi
# The variables of the playbooks, and those of the example playbook, from the lines
# "device 0: Quarn-Lab-1 address 127.0.0.2 control port 35023 discovery port 34101".
python3 - "$work" "$quarnctl" "$password" <<'PY'
import json, sys
work, quarnctl, password = sys.argv[1:]
devices = []
for line in open(work + "/sim.out"):
    words = line.split()
    devices.append(dict(name=words[2], ip=words[4], port=int(words[7])))
    discovery_port = int(words[10])
json.dump(dict(quarnctl=quarnctl, password=password, discovery_address="127.255.255.255",
               discovery_port=discovery_port, devices=devices, backup_dir=work + "/backups"),
          open(work + "/vars.json", "w"))
json.dump(dict(quarn_backup_dir=work + "/site-backups", quarn_password=password,
               quarn_discovery_address="127.255.255.255", quarn_discovery_port=discovery_port),
          open(work + "/example.json", "w"))
PY

cat >"$work/inventory" <<INV
[quarn_sites]
localhost ansible_connection=local ansible_python_interpreter=$(command -v python3)
INV

run_playbook() {
  echo "== ansible-playbook $*"
  ansible-playbook -i "$work/inventory" "$@"
}

for playbook in ${PLAYBOOKS:-discover_and_command backup_and_restore}; do
  run_playbook "$here/$playbook.yml" -e "@$work/vars.json"
done

# The example playbook, with quarnctl found in PATH, backs the site up into a folder of
# its own: a latest.qcf for each device.
PATH=$(dirname "$quarnctl"):$PATH run_playbook "$collection/playbooks/backup_sites.yml" -e "@$work/example.json"
latest=$(find "$work/site-backups" -name latest.qcf -type l | wc -l)
if [ "$latest" -ne "$devices" ]; then
  echo "the example playbook left $latest latest.qcf links, not $devices"
  exit 1
fi
echo "== all playbooks passed"
