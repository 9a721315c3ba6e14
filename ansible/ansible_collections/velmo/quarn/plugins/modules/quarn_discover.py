#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: quarn_discover
short_description: Find the Velmo-Quarn devices on the managed host's network segment
description:
  - Runs C(quarnctl discover --json) on the managed host, which sends one discovery
    request and collects the devices that answer within about a second.
  - A discovery broadcast does not cross routers, so run it on a host of each site or
    subnet.
  - Sets the fact C(quarn_devices); never changes anything.
version_added: "0.1.0"
author: Velmo-Quarn configuration tool developers
extends_documentation_fragment:
  - velmo.quarn.quarnctl
  - velmo.quarn.quarnctl.discovery
attributes:
  check_mode:
    support: full
    description: Discovery only reads; it runs in check mode too.
  diff_mode:
    support: none
notes:
  - Fails with quarnctl's exit code in I(rc) and its standard error in I(msg) and
    I(stderr), for example 3 when the request could not be sent.
"""

EXAMPLES = r"""
- name: Find the devices of the site
  velmo.quarn.quarn_discover:
    address: 10.20.0.255

- name: List them
  ansible.builtin.debug:
    msg: "{{ item.friendly_name }} at {{ item.ip }}:{{ item.control_port }}"
  loop: "{{ quarn_devices }}"
"""

RETURN = r"""
devices:
  description:
    - The devices that answered, in the order their replies arrived, as
      C(quarnctl discover --json) prints them (every value a string).
  returned: success
  type: list
  elements: dict
  contains:
    friendly_name:
      description: The device's friendly name.
      type: str
      sample: Quarn-Lab-1
    ip:
      description: The IPv4 address of its control port.
      type: str
      sample: 10.20.0.17
    control_port:
      description: The TCP control port.
      type: str
      sample: "9100"
    mac:
      description: The Ethernet MAC address.
      type: str
      sample: "02:51:75:61:00:01"
    product_name:
      description: The product name.
      type: str
      sample: Velmo-Quarn
    model_code:
      description: The model code.
      type: str
      sample: "100"
    serial_number:
      description: The serial number.
      type: str
      sample: VQ-0001
    bd_address:
      description: The Bluetooth address.
      type: str
      sample: "00:1B:DC:51:00:01"
ansible_facts:
  description: Facts set on the managed host.
  returned: success
  type: dict
  contains:
    quarn_devices:
      description: The same list as I(devices).
      type: list
      elements: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.velmo.quarn.plugins.module_utils.quarnctl import (
    DISCOVERY_ARGUMENT_SPEC,
    Quarnctl,
    QuarnctlError,
    argument_spec,
    check_discovery,
)


def main():
    module = AnsibleModule(argument_spec=argument_spec(DISCOVERY_ARGUMENT_SPEC), supports_check_mode=True)
    check_discovery(module)
    quarnctl = Quarnctl(module)
    try:
        devices = quarnctl.discover(module.params["address"], module.params["port"])
    except QuarnctlError as error:
        quarnctl.fail(error)
    module.exit_json(changed=False, devices=devices, ansible_facts=dict(quarn_devices=devices))


if __name__ == "__main__":
    main()
