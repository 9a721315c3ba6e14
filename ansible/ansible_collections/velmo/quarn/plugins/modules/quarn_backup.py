#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: quarn_backup
short_description: Back up every Velmo-Quarn device of the managed host's segment
description:
  - Runs C(quarnctl backup-all DEST --if-changed --json) on the managed host. It discovers
    the devices, then backs each one up, several at once.
  - Each device has a folder in I(dest) named by its MAC address (C(02-51-75-61-00-01)),
    holding one C(.qcf) file per backup, named by its UTC time, and C(latest.qcf), a
    symbolic link to the newest. A backup never overwrites an earlier one.
  - A device whose configuration equals its C(latest.qcf) gets no new file (outcome
    C(unchanged)). The task reports C(changed) when any device was backed up.
  - Fails when quarnctl exits with a code other than 0 (for example 8 when the backup of
    some device failed, 5 when no device answered the discovery); the per-device summary
    and quarnctl's standard error are in the result.
version_added: "0.1.0"
author: Velmo-Quarn configuration tool developers
options:
  dest:
    description: Folder on the managed host that holds the backups; created when missing.
    type: path
    required: true
  jobs:
    description: How many devices are backed up at once.
    type: int
    default: 8
extends_documentation_fragment:
  - velmo.quarn.quarnctl
  - velmo.quarn.quarnctl.discovery
  - velmo.quarn.quarnctl.login
attributes:
  check_mode:
    support: full
    description:
      - Writes nothing. Discovers the devices and compares each device's configuration
        with its C(latest.qcf) (C(quarnctl diff)); a device without one, or whose
        configuration differs, has the outcome C(would-back-up), and the task reports
        C(changed).
  diff_mode:
    support: none
"""

EXAMPLES = r"""
- name: Back up the devices of the site
  velmo.quarn.quarn_backup:
    dest: /var/backups/quarn
    address: 10.20.0.255
    password: "{{ quarn_password }}"
  register: backup

- name: Name the devices backed up
  ansible.builtin.debug:
    msg: "{{ backup.devices | selectattr('outcome', 'equalto', 'backed-up') | map(attribute='name') | list }}"
"""

RETURN = r"""
devices:
  description: One entry per device found, as C(quarnctl backup-all --json) prints them.
  returned: always, when quarnctl printed a summary
  type: list
  elements: dict
  contains:
    mac:
      description: The device's MAC address, as its folder is named.
      type: str
      sample: "02-51-75-61-00-01"
    name:
      description: Its friendly name.
      type: str
      sample: Quarn-Lab-1
    address:
      description: Its control address, C(IP:PORT).
      type: str
      sample: "10.20.0.17:9100"
    outcome:
      description:
        - C(backed-up), C(unchanged) or C(failed).
        - In check mode C(would-back-up), C(unchanged) or C(failed).
      type: str
      sample: backed-up
    file:
      description:
        - The new backup file for C(backed-up); for C(unchanged) the latest backup,
          which the device's configuration equals; empty otherwise.
      type: str
      sample: /var/backups/quarn/02-51-75-61-00-01/20261213T010203Z.qcf
    reason:
      description: Why the device failed; empty otherwise.
      type: str
counts:
  description: How many devices had each outcome.
  returned: always, when quarnctl printed a summary
  type: dict
  sample: {"backed-up": 1, "unchanged": 2}
rc:
  description: quarnctl's exit code.
  returned: always
  type: int
  sample: 0
stderr:
  description: quarnctl's standard error (one progress line per device).
  returned: always
  type: str
"""

import os
from concurrent.futures import ThreadPoolExecutor

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.velmo.quarn.plugins.module_utils.quarnctl import (
    CONNECTION_LOST,
    DIFFER,
    DISCOVERY_ARGUMENT_SPEC,
    LOGIN_ARGUMENT_SPEC,
    NO_ANSWER,
    Quarnctl,
    QuarnctlError,
    argument_spec,
    check_discovery,
    check_login,
    mac_folder,
)


def check_options(module):
    check_discovery(module)
    check_login(module)
    if not 1 <= module.params["jobs"] <= 256:
        module.fail_json(msg="jobs must be a number from 1 to 256, not %d" % module.params["jobs"])
    dest = module.params["dest"]
    if os.path.exists(dest) and not os.path.isdir(dest):
        module.fail_json(msg="dest %s exists and is not a folder" % dest, rc=6)


def discovery_options(params):
    options = ["--port", str(params["port"])]
    if params["address"]:
        options += ["--address", params["address"]]
    return options


def counts_of(devices):
    counts = {}
    for device in devices:
        counts[device["outcome"]] = counts.get(device["outcome"], 0) + 1
    return counts


def summary_result(devices, rc, stderr):
    return dict(changed=any(device["outcome"] in ("backed-up", "would-back-up") for device in devices),
                devices=devices, counts=counts_of(devices), rc=rc, stderr=stderr)


def back_up(module, quarnctl):
    params = module.params
    if not os.path.isdir(params["dest"]):
        try:
            os.makedirs(params["dest"])
        except OSError as error:
            module.fail_json(msg="cannot create dest %s: %s" % (params["dest"], error), rc=6)
    options = ["--if-changed", "--json", "--jobs", str(params["jobs"])] + discovery_options(params)
    rc, out, err = quarnctl.run("backup-all", options, [params["dest"]], login=True)
    # Exit code 8 (some device failed) comes with the summary; earlier failures print none.
    devices = quarnctl.summary(out)
    result = summary_result(devices, rc, err)
    if rc != 0:
        quarnctl.fail(QuarnctlError("backup-all", rc, out, err), **result)
    module.exit_json(**result)


def planned_outcome(quarnctl, device, dest):
    """What a backup of the device would do: compares it with its latest.qcf."""
    address = "%s:%s" % (device["ip"], device["control_port"])
    folder = mac_folder(device["mac"])
    planned = dict(mac=folder, name=device["friendly_name"], address=address, file="", reason="")
    latest = os.path.join(dest, folder, "latest.qcf")
    if not os.path.exists(latest):
        return dict(planned, outcome="would-back-up")
    rc, out, err = quarnctl.run("diff", [], [address, latest], login=True)
    if rc == 0:
        return dict(planned, outcome="unchanged", file=os.path.realpath(latest))
    if rc == DIFFER:
        return dict(planned, outcome="would-back-up")
    return dict(planned, outcome="failed", reason=err.strip() or "quarnctl diff exited with %d" % rc)


def plan(module, quarnctl):
    params = module.params
    try:
        found = quarnctl.discover(params["address"], params["port"])
    except QuarnctlError as error:
        quarnctl.fail(error, **summary_result([], error.rc, error.stderr))
    if not found:
        quarnctl.fail(QuarnctlError("backup-all", NO_ANSWER, "", "no device answered the discovery"),
                      **summary_result([], NO_ANSWER, ""))
    with ThreadPoolExecutor(max_workers=params["jobs"]) as pool:
        devices = list(pool.map(lambda device: planned_outcome(quarnctl, device, params["dest"]), found))
    stderr = "".join("%s: %s\n" % (d["address"], d["reason"]) for d in devices if d["outcome"] == "failed")
    result = summary_result(devices, 0, stderr)
    if stderr:
        result["rc"] = CONNECTION_LOST
        module.fail_json(msg="the configuration of some devices could not be read:\n" + stderr, **result)
    module.exit_json(**result)


def main():
    spec = argument_spec(DISCOVERY_ARGUMENT_SPEC, LOGIN_ARGUMENT_SPEC,
                         dict(dest=dict(type="path", required=True), jobs=dict(type="int", default=8)))
    module = AnsibleModule(argument_spec=spec, supports_check_mode=True)
    check_options(module)
    quarnctl = Quarnctl(module)
    if module.check_mode:
        plan(module, quarnctl)
    back_up(module, quarnctl)


if __name__ == "__main__":
    main()
