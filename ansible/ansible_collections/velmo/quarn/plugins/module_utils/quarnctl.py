# -*- coding: utf-8 -*-
"""The one way the modules of velmo.quarn run quarnctl on the managed host.

quarnctl takes the password only from a file or from the environment variable
QUARN_PASSWORD, never from an argument, which other users of the machine can read in the
process list: the password goes to it through the environment of the one process.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import ipaddress
import json

# quarnctl's exit codes; 1 is diff's "they differ", not a failure.
EXIT_MEANINGS = {
    0: "done",
    1: "configurations differ",
    2: "usage error",
    3: "connection failed",
    4: "login refused",
    5: "no answer in time",
    6: "configuration file could not be written or read",
    7: "device refused",
    8: "connection lost",
}

DIFFER = 1
NO_ANSWER = 5
CONNECTION_LOST = 8

LOGIN_ARGUMENT_SPEC = dict(
    user=dict(type="str", default="admin"),
    password=dict(type="str", no_log=True),
    timeout=dict(type="int", default=10),
)

EXECUTABLE_ARGUMENT_SPEC = dict(
    executable=dict(type="path"),
)

DISCOVERY_ARGUMENT_SPEC = dict(
    address=dict(type="str"),
    port=dict(type="int", default=9097),
)

DEVICE_ARGUMENT_SPEC = dict(
    host=dict(type="str", required=True),
    port=dict(type="int", required=True),
)


def argument_spec(*parts):
    spec = dict(EXECUTABLE_ARGUMENT_SPEC)
    for part in parts:
        spec.update(part)
    return spec


def _check_port(module, name):
    port = module.params[name]
    if port is not None and not 1 <= port <= 65535:
        module.fail_json(msg="%s must be a number from 1 to 65535, not %d" % (name, port))


def check_login(module):
    timeout = module.params["timeout"]
    if not 0 <= timeout <= 3600:
        module.fail_json(msg="timeout must be a number of seconds from 0 to 3600, not %d" % timeout)
    for name in ("user", "password"):
        value = module.params[name]
        if value is not None and any(c in value for c in "\r\n\0"):
            module.fail_json(msg="%s must not hold CR, LF or a zero byte" % name)


def check_discovery(module):
    address = module.params["address"]
    if address is not None:
        try:
            ipaddress.IPv4Address(address)
        except ValueError:
            module.fail_json(msg="address must be a dotted IPv4 address, not %r" % address)
    _check_port(module, "port")


def check_device(module):
    host = module.params["host"]
    if not host or any(c.isspace() or c == ":" for c in host):
        module.fail_json(msg="host must be a host name or IPv4 address, not %r" % host)
    _check_port(module, "port")


def device_address(module):
    return "%s:%d" % (module.params["host"], module.params["port"])


def mac_folder(mac):
    """The name of a device's folder of backups: 02:51:75:61:00:01 -> 02-51-75-61-00-01."""
    return mac.upper().replace(":", "-")


class QuarnctlError(Exception):
    def __init__(self, verb, rc, stdout, stderr):
        self.verb = verb
        self.rc = rc
        self.stdout = stdout
        self.stderr = stderr
        meaning = EXIT_MEANINGS.get(rc, "unexpected exit code")
        detail = stderr.strip() or stdout.strip()
        message = "quarnctl %s failed with exit code %d (%s)" % (verb, rc, meaning)
        super(QuarnctlError, self).__init__(message + (": " + detail if detail else ""))


class Quarnctl:
    def __init__(self, module):
        self.module = module
        executable = module.params.get("executable")
        self.path = executable or module.get_bin_path("quarnctl", required=True)

    def _login_options(self):
        params = self.module.params
        return ["--user", params["user"], "--timeout", str(params["timeout"])]

    def _environment(self):
        password = self.module.params.get("password")
        return {} if password is None else {"QUARN_PASSWORD": password}

    def run(self, verb, options, operands, login=False):
        """Runs quarnctl VERB OPTIONS -- OPERANDS; returns (rc, stdout, stderr).

        The operands follow "--" so that a command or file name starting with "-" is
        never read as an option.
        """
        argv = [self.path, verb] + list(options)
        environment = {}
        if login:
            argv += self._login_options()
            environment = self._environment()
        argv += ["--"] + list(operands)
        return self.module.run_command(argv, environ_update=environment, check_rc=False,
                                       errors="surrogate_then_replace")

    def run_checked(self, verb, options, operands, login=False, accepted=(0,)):
        rc, out, err = self.run(verb, options, operands, login)
        if rc not in accepted:
            raise QuarnctlError(verb, rc, out, err)
        return rc, out, err

    def json(self, verb, text):
        try:
            return json.loads(text)
        except ValueError as error:
            self.module.fail_json(msg="quarnctl %s printed no valid JSON: %s" % (verb, error), stdout=text)

    @staticmethod
    def summary(text):
        """The per-device summary a fleet verb printed, or [] when it printed none."""
        try:
            devices = json.loads(text)
        except ValueError:
            return []
        return devices if isinstance(devices, list) else []

    def discover(self, address, port):
        options = ["--json", "--port", str(port)]
        if address:
            options += ["--address", address]
        rc, out, err = self.run_checked("discover", options, [])
        return self.json("discover", out)

    def fail(self, error, **result):
        """Fails the module with quarnctl's exit code and standard error."""
        result.update(rc=error.rc, stderr=error.stderr)
        result.setdefault("stdout", error.stdout)
        self.module.fail_json(msg=str(error), **result)
