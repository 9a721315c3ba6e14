# -*- coding: utf-8 -*-
"""The options every module of velmo.quarn shares, documented once."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    # Every module runs quarnctl.
    DOCUMENTATION = r"""
options:
  executable:
    description: Path of quarnctl on the managed host; found in C(PATH) when not given.
    type: path
requirements:
  - quarnctl on the managed host (in C(PATH), or named by I(executable))
"""

    # The modules that talk to one device.
    DEVICE = r"""
options:
  host:
    description: Address or host name of the device.
    type: str
    required: true
  port:
    description: TCP control port of the device.
    type: int
    required: true
"""

    # The modules that find the devices of the segment.
    DISCOVERY = r"""
options:
  address:
    description:
      - IPv4 address the discovery request is sent to, usually the broadcast address
        of the segment.
      - quarnctl sends to C(255.255.255.255) when it is not given.
    type: str
  port:
    description: UDP port of discovery.
    type: int
    default: 9097
"""

    # The modules that log in; a module serving several devices logs in to each alike.
    LOGIN = r"""
options:
  user:
    description: Login user name (the same on every device the task serves).
    type: str
    default: admin
  password:
    description:
      - Login password (the same on every device the task serves). Passed to quarnctl
        in the environment variable QUARN_PASSWORD, never as an argument.
      - When not given, quarnctl reads QUARN_PASSWORD from the module's environment,
        else logs in with an empty password.
    type: str
  timeout:
    description:
      - Longest wait in seconds for the connection and each step of the login (0
        without limit); for M(velmo.quarn.quarn_command) also the quiet interval that
        ends a reply.
    type: int
    default: 10
"""
