"""Debian packages the benchmark needs, installed when missing (apt-get, through sudo when not root)."""

import os
import subprocess


class PackageError(Exception):
    pass


def installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return result.returncode == 0 and "install ok installed" in result.stdout


def install_missing(packages, log):
    missing = [p for p in packages if not installed(p)]
    if not missing:
        return
    log(f"Installing {' '.join(missing)} ...")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    for argv in (sudo + ["apt-get", "update", "-qq"], sudo + ["apt-get", "install", "-y", "-qq", *missing]):
        if subprocess.run(argv, env=env).returncode != 0:
            raise PackageError("could not install " + " ".join(missing))
