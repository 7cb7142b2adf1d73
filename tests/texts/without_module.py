"""Runs a Python script as if a module were not installed: without_module.py MODULE SCRIPT [ARGS...]."""
import os
import runpy
import sys

module, script = sys.argv[1], sys.argv[2]
sys.modules[module] = None  # an import of it now fails as a missing module does
sys.argv = [script] + sys.argv[3:]
sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
runpy.run_path(script, run_name="__main__")
