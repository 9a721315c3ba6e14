#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: quarn_restore
short_description: Restore the configuration of one Velmo-Quarn device from a file
description:
  - Compares the device's configuration with the configuration file I(src) on the
    managed host (C(quarnctl diff --json)); when they differ, writes the file back into
    the device (C(quarnctl restore)) and reports C(changed).
  - When they are equal nothing is sent and the task is not changed, so running it
    again does nothing.
  - Sections and keys are compared ignoring case, as the restore reads them; values
    exactly.
  - A restore is refused (exit code 7) while a Bluetooth serial connection is active.
version_added: "0.1.0"
author: Velmo-Quarn configuration tool developers
options:
  src:
    description:
      - Configuration file (C(.qcf)) on the managed host, for example the C(latest.qcf)
        of the device's folder written by M(velmo.quarn.quarn_backup).
    type: path
    required: true
extends_documentation_fragment:
  - velmo.quarn.quarnctl
  - velmo.quarn.quarnctl.device
  - velmo.quarn.quarnctl.login
attributes:
  check_mode:
    support: full
    description:
      - Sends nothing that changes the device. When the configurations differ, returns
        in I(commands) the command lines the restore would send
        (C(quarnctl restore --dry-run)) and reports C(changed).
  diff_mode:
    support: full
    description:
      - Shows the keys that differ, as the device has them (before) and as the file has
        them (after).
notes:
  - Fails with quarnctl's exit code in I(rc) and its standard error in I(msg) and
    I(stderr) (3 connection failed, 4 login refused, 5 no answer, 6 file unreadable or
    not a configuration file, 7 refused by the device, 8 connection lost).
"""

EXAMPLES = r"""
- name: Restore a device from its latest backup
  velmo.quarn.quarn_restore:
    host: 10.20.0.17
    port: 9100
    src: /var/backups/quarn/02-51-75-61-00-01/latest.qcf
    password: "{{ quarn_password }}"

- name: Show what a restore would send, changing nothing
  velmo.quarn.quarn_restore:
    host: 10.20.0.17
    port: 9100
    src: /var/backups/quarn/02-51-75-61-00-01/latest.qcf
    password: "{{ quarn_password }}"
  check_mode: true
  diff: true
  register: planned
"""

RETURN = r"""
differences:
  description: The keys in which the device and the file differ, as C(quarnctl diff --json) reports them.
  returned: always, when the comparison ran
  type: list
  elements: dict
  contains:
    change:
      description: C(changed) (the values differ), C(added) (only on the device) or C(missing) (only in the file).
      type: str
    section:
      description: The section, as the file writes it (as the device reports it for C(added)).
      type: str
      sample: MODE
    key:
      description: The key.
      type: str
      sample: Mode
    file:
      description: The value in the file; null for C(added).
      type: str
      sample: Server Mode
    device:
      description: The value on the device; null for C(missing).
      type: str
      sample: Client Mode
commands:
  description: The command lines the restore would send, without their line end.
  returned: in check mode, when the configurations differ
  type: list
  elements: str
  sample: ["mode server", "port 1000"]
rc:
  description: quarnctl's exit code of the last step run.
  returned: always
  type: int
stderr:
  description: quarnctl's standard error of the last step run.
  returned: always
  type: str
"""

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.velmo.quarn.plugins.module_utils.quarnctl import (
    DEVICE_ARGUMENT_SPEC,
    DIFFER,
    LOGIN_ARGUMENT_SPEC,
    Quarnctl,
    QuarnctlError,
    argument_spec,
    check_device,
    check_login,
    device_address,
)


def check_options(module):
    check_device(module)
    check_login(module)
    src = module.params["src"]
    if not os.path.isfile(src):
        module.fail_json(msg="src %s is not a file" % src, rc=6)


def keys_text(differences, side):
    """The differing keys as a configuration file would write them, section by section."""
    lines = []
    section = None
    for difference in differences:
        value = difference[side]
        if value is None:
            continue
        if difference["section"] != section:
            section = difference["section"]
            lines.append("[%s]" % section)
        lines.append("%s=%s" % (difference["key"], value))
    return "".join(line + "\n" for line in lines)


def diff_of(module, differences):
    return dict(before=keys_text(differences, "device"), after=keys_text(differences, "file"),
                before_header="%s (device)" % device_address(module), after_header=module.params["src"])


def main():
    spec = argument_spec(DEVICE_ARGUMENT_SPEC, LOGIN_ARGUMENT_SPEC, dict(src=dict(type="path", required=True)))
    module = AnsibleModule(argument_spec=spec, supports_check_mode=True)
    check_options(module)
    quarnctl = Quarnctl(module)
    operands = [device_address(module), module.params["src"]]
    result = dict(changed=False)
    try:
        rc, out, err = quarnctl.run_checked("diff", ["--json"], operands, login=True, accepted=(0, DIFFER))
        result.update(differences=quarnctl.json("diff", out)["differences"], rc=rc, stderr=err)
        if rc == 0:
            module.exit_json(**result)
        result["changed"] = True
        if module._diff:
            result["diff"] = diff_of(module, result["differences"])
        if module.check_mode:
            rc, out, err = quarnctl.run_checked("restore", ["--dry-run"], operands, login=True)
            result.update(commands=out.splitlines(), rc=rc, stderr=err)
        else:
            rc, out, err = quarnctl.run_checked("restore", [], operands, login=True)
            result.update(rc=rc, stderr=err)
    except QuarnctlError as error:
        quarnctl.fail(error, **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
