#!/usr/bin/env python3
"""Starts a service as its systemd unit file says, where no systemd runs (a container, a
CI machine): the [Service] section's Environment= and EnvironmentFile= (the files'
settings override Environment=, as in systemd), WorkingDirectory=, User= and Group=
(DynamicUser= runs as nobody), SupplementaryGroups=, RuntimeDirectory= (made in /run with
RuntimeDirectoryMode=, owned by the unit's account), each ExecStartPre= in turn ("+" as
root, "-" may fail), and then ExecStart=, which takes this process's place. %i is the instance name; $VAR and
${VAR} are taken from the unit's environment.

    run_unit.py UNIT_FILE [INSTANCE]
"""
import os
import pwd
import re
import shlex
import subprocess
import sys


def read_service(path, instance):
    service, section = {}, None
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if not line or line[0] in "#;":
            continue
        if line.startswith("["):
            section = line
            continue
        if section == "[Service]":
            key, _, value = line.partition("=")
            service.setdefault(key.strip(), []).append(value.strip().replace("%i", instance))
    return service


def environment(service):
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8"}
    for assignments in service.get("Environment", []):
        env.update(a.split("=", 1) for a in shlex.split(assignments))
    for name in service.get("EnvironmentFile", []):
        optional, name = name.startswith("-"), name.lstrip("-")
        if optional and not os.path.exists(name):
            continue
        for line in open(name, encoding="utf-8"):
            line = line.strip()
            if line and line[0] not in "#;":
                key, _, value = line.partition("=")
                env[key.strip()] = value.strip().strip('"')
    return env


def command(line, env):
    prefixes = ""
    while line and line[0] in "+-@:!":
        prefixes, line = prefixes + line[0], line[1:]
    expand = lambda word: re.sub(r"\$\{(\w+)\}|\$(\w+)", lambda m: env.get(m.group(1) or m.group(2), ""), word)
    return prefixes, [expand(word) for word in shlex.split(line)]


def account(service):
    if service.get("User"):
        return pwd.getpwnam(service["User"][-1])
    if service.get("DynamicUser", ["no"])[-1] == "yes":
        return pwd.getpwnam("nobody")
    return None


def supplementary_groups(service):
    import grp
    return [grp.getgrnam(name).gr_gid for line in service.get("SupplementaryGroups", []) for name in line.split()]


def become(user, group, extra_groups=()):
    def drop():
        os.setgid(group)
        os.initgroups(user.pw_name, group)
        if extra_groups:
            os.setgroups(os.getgroups() + list(extra_groups))
        os.setuid(user.pw_uid)
    return drop


def runtime_directories(service, user, group):
    mode = int(service.get("RuntimeDirectoryMode", ["0755"])[-1], 8)
    for line in service.get("RuntimeDirectory", []):
        for name in line.split():
            folder = os.path.join("/run", name)
            os.makedirs(folder, exist_ok=True)
            os.chmod(folder, mode)
            if user:
                os.chown(folder, user.pw_uid, group)


def main():
    service = read_service(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
    env = environment(service)
    user = account(service)
    group = user.pw_gid if user else 0
    if user and service.get("Group"):
        import grp
        group = grp.getgrnam(service["Group"][-1]).gr_gid
    extra_groups = supplementary_groups(service)
    runtime_directories(service, user, group)
    cwd = service.get("WorkingDirectory", ["/"])[-1]
    for line in service.get("ExecStartPre", []):
        prefixes, argv = command(line, env)
        drop = become(user, group, extra_groups) if user and "+" not in prefixes else None
        status = subprocess.run(argv, env=env, cwd=cwd, preexec_fn=drop).returncode
        if status != 0 and "-" not in prefixes:
            sys.exit(f"run_unit: {argv[0]} failed ({status})")
    _, argv = command(service["ExecStart"][-1], env)
    os.chdir(cwd)
    if user:
        become(user, group, extra_groups)()
    os.execvpe(argv[0], argv, env)


if __name__ == "__main__":
    main()
