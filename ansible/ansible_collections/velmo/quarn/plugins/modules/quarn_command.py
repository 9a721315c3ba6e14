#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: quarn_command
short_description: Run commands of the control protocol on a Velmo-Quarn device
description:
  - Runs C(quarnctl exec) on the managed host for each command of I(commands), in order.
    It connects to the device's control port, logs in and sends the command; the reply
    is returned unchanged.
  - Each command is sent in a session of its own, so that its reply is known apart
    from the others'. The device keeps what a command changes across sessions.
  - Stops at the first command that fails; the replies of those before it are returned.
  - Reports C(changed) for every run, since a command may change the device; use
    C(changed_when) for commands that only read.
version_added: "0.1.0"
author: Velmo-Quarn configuration tool developers
options:
  commands:
    description:
      - The command lines to send, without their line end (quarnctl adds CR LF).
      - A single string is taken as a list of one.
    type: list
    elements: str
    required: true
extends_documentation_fragment:
  - velmo.quarn.quarnctl
  - velmo.quarn.quarnctl.device
  - velmo.quarn.quarnctl.login
attributes:
  check_mode:
    support: none
    description: A command may change the device; the task is skipped in check mode.
  diff_mode:
    support: none
notes:
  - Fails with quarnctl's exit code in I(rc) and its standard error in I(msg) and
    I(stderr) (3 connection failed, 4 login refused, 5 no answer, 8 connection lost).
"""

EXAMPLES = r"""
- name: Read the operation mode
  velmo.quarn.quarn_command:
    host: 10.20.0.17
    port: 9100
    password: "{{ quarn_password }}"
    commands: Mode
  register: mode
  changed_when: false

- name: Switch to client mode and read the mode back
  velmo.quarn.quarn_command:
    host: 10.20.0.17
    port: 9100
    password: "{{ quarn_password }}"
    commands:
      - mode client
      - Mode
"""

RETURN = r"""
replies:
  description: The reply to each command, in order, as the device sent it (CR LF kept).
  returned: always
  type: list
  elements: str
  sample: ["+OK Server Mode\r\n"]
reply_lines:
  description: Each reply cut into lines, without line ends.
  returned: always
  type: list
  elements: list
  sample: [["+OK Server Mode"]]
stdout:
  description: All replies one after the other.
  returned: always
  type: str
rc:
  description: quarnctl's exit code of the last command run.
  returned: always
  type: int
  sample: 0
stderr:
  description: quarnctl's standard error of the failing command.
  returned: failure
  type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.velmo.quarn.plugins.module_utils.quarnctl import (
    DEVICE_ARGUMENT_SPEC,
    LOGIN_ARGUMENT_SPEC,
    Quarnctl,
    QuarnctlError,
    argument_spec,
    check_device,
    check_login,
    device_address,
)


def check_commands(module):
    commands = module.params["commands"]
    if not commands:
        module.fail_json(msg="commands must name at least one command")
    for command in commands:
        if not command.strip():
            module.fail_json(msg="commands must not hold an empty command")
        if any(c in command for c in "\r\n\0"):
            module.fail_json(msg="a command must not hold CR, LF or a zero byte: %r" % command)


def result_of(replies, rc):
    return dict(changed=True, replies=replies, reply_lines=[reply.splitlines() for reply in replies],
                stdout="".join(replies), rc=rc)


def main():
    spec = argument_spec(DEVICE_ARGUMENT_SPEC, LOGIN_ARGUMENT_SPEC,
                         dict(commands=dict(type="list", elements="str", required=True)))
    module = AnsibleModule(argument_spec=spec, supports_check_mode=False)
    check_device(module)
    check_login(module)
    check_commands(module)
    quarnctl = Quarnctl(module)
    replies = []
    for command in module.params["commands"]:
        try:
            rc, out, err = quarnctl.run_checked("exec", [], [device_address(module), command], login=True)
        except QuarnctlError as error:
            quarnctl.fail(error, **result_of(replies, error.rc))
        replies.append(out)
    module.exit_json(**result_of(replies, 0))


if __name__ == "__main__":
    main()
