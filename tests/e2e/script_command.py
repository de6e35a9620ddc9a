"""The command line the end-to-end workbook scripts share.

  SCRIPT make FOLDER          writes the script's workbooks into FOLDER (scripts with `make`).
  SCRIPT check ARGUMENTS...   checks a drawing; prints each problem found, exit code 1 then.

Anything else prints the script's own usage, exit code 2.
"""
import inspect
import sys


def run(usage, check, make=None):
    """Runs the command on the script's command line; gives the exit code."""
    arguments = sys.argv[1:]
    if make and len(arguments) == 2 and arguments[0] == "make":
        make(arguments[1])
        return 0
    if arguments[:1] == ["check"] and len(arguments) - 1 == len(inspect.signature(check).parameters):
        problems = check(*arguments[1:])
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    print(usage)
    return 2
