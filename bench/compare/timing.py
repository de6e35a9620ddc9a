"""Timing helpers of the comparison scripts: our Google Benchmark programs and the peers'
programs and Python code, each measured as wall-clock and CPU (user + system) time, the
best or the median of several runs, pinned to the comparison's cores; and whole processes
against whole processes, run in turns on the same cores, as medians with their peak memory."""
import json
import os
import statistics
import subprocess
import sys
import time

# The cores both sides of a whole-process comparison run on (GRIDMERE_CORES overrides).
CORES = os.environ.get('GRIDMERE_CORES', '0,1')


def build_folder():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.environ.get('GRIDMERE_BUILD', os.path.join(here, '..', '..', 'build'))


def benchmark(program, pattern, repetitions=5, pick=min):
    """Wall and CPU milliseconds per iteration of the benchmarks matching `pattern`, the best
    of `repetitions` repetitions (`pick`=statistics.median: their median): {name: (wall, cpu)}."""
    path = os.path.join(build_folder(), 'bin', program)
    if not os.path.exists(path):
        sys.exit('%s is not built: build the Release configuration first (bash .ci/test, or cmake --build build)' % path)
    out = subprocess.run(['taskset', '-c', CORES, path, '--benchmark_filter=' + pattern,
                          '--benchmark_repetitions=%d' % repetitions,
                          '--benchmark_format=json', '--benchmark_report_aggregates_only=false'],
                         check=True, capture_output=True, text=True).stdout
    runs = {}
    scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}
    for run in json.loads(out)['benchmarks']:
        if run.get('run_type') != 'iteration':
            continue
        unit = scale[run['time_unit']]
        name = run['run_name'].split('/min_time:')[0]
        runs.setdefault(name, []).append((run['real_time'] * unit, run['cpu_time'] * unit))
    return {name: (pick(r[0] for r in rows), pick(r[1] for r in rows)) for name, rows in runs.items()}


def counters(program, pattern):
    """The counters of the benchmarks matching `pattern`, from one run: {name: {counter: value}}."""
    path = os.path.join(build_folder(), 'bin', program)
    if not os.path.exists(path):
        sys.exit('%s is not built: build the Release configuration first (bash .ci/test, or cmake --build build)' % path)
    out = subprocess.run([path, '--benchmark_filter=' + pattern, '--benchmark_format=json'],
                         check=True, capture_output=True, text=True).stdout
    return {run['name']: run for run in json.loads(out)['benchmarks']}


def command(args, runs=5, success=(0,)):
    """Wall and CPU milliseconds of a program run, the best of `runs` runs; `success` are the
    exit codes of a run that worked."""
    best_wall = best_cpu = float('inf')
    for _ in range(runs):
        start = time.perf_counter()
        process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        wall = (time.perf_counter() - start) * 1000
        if os.waitstatus_to_exitcode(status) not in success:
            sys.exit('%s failed: %s' % (' '.join(args), process.stderr.read().decode(errors='replace')))
        best_wall = min(best_wall, wall)
        best_cpu = min(best_cpu, (usage.ru_utime + usage.ru_stime) * 1000)
    return best_wall, best_cpu


def process(args):
    """One run of a whole process pinned to CORES: (wall ms, CPU ms, peak resident MB)."""
    start = time.perf_counter()
    process = subprocess.Popen(['taskset', '-c', CORES] + list(args), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit('%s failed: %s' % (' '.join(args), process.stderr.read().decode(errors='replace')))
    return wall, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def interleaved(sides, runs=5, before_each=None):
    """Runs the whole processes of `sides` ({name: args}) in turns, one run of each side per
    round, `runs` rounds; before_each(name) is called before each run. Returns {name: (median
    wall ms, median CPU ms, median peak MB)}."""
    results = {name: [] for name in sides}
    for _ in range(runs):
        for name, args in sides.items():
            if before_each:
                before_each(name)
            results[name].append(process(args))
    return {name: tuple(statistics.median(run[i] for run in rows) for i in range(3)) for name, rows in results.items()}


def python_process(code, arguments):
    """The arguments of a whole Debian Python process running `code` with `arguments`: its
    interpreter's start and imports count, as our process's start does."""
    return ['/usr/bin/python3', '-c', code] + list(arguments)


def python(code, arguments, runs=3, pick=min):
    """Wall and CPU milliseconds of a Python snippet run by Debian's Python, the best of `runs`
    runs (`pick`=statistics.median: their median): the snippet defines work(*arguments), which
    is timed, the interpreter's start not counted; work may time a part of itself and return
    (wall ms, CPU ms)."""
    script = code + '''
import sys, time
wall0, cpu0 = time.perf_counter(), time.process_time()
result = work(*sys.argv[1:])
if not isinstance(result, tuple):
    result = ((time.perf_counter() - wall0) * 1000, (time.process_time() - cpu0) * 1000)
print(*result)
'''
    times = []
    for _ in range(runs):
        out = subprocess.run(['taskset', '-c', CORES, '/usr/bin/python3', '-c', script] + list(arguments), check=True,
                             capture_output=True, text=True).stdout.split()
        times.append((float(out[-2]), float(out[-1])))
    return pick(t[0] for t in times), pick(t[1] for t in times)


def table(title, rows, ours):
    """Prints rows of (tool, wall, cpu) with each peer's times as multiples of ours."""
    print(title)
    print('  %-56s %10s %10s %9s %9s' % ('', 'wall ms', 'CPU ms', 'wall x', 'CPU x'))
    for tool, wall, cpu in rows:
        print('  %-56s %10.1f %10.1f %9.2f %9.2f' % (tool, wall, cpu, wall / ours[0], cpu / ours[1]))
    print()


def memory_table(title, rows, ours):
    """Prints rows of (tool, wall, cpu, peak MB) with each one's times as multiples of ours."""
    print(title)
    print('  %-56s %10s %10s %9s %9s %9s' % ('', 'wall ms', 'CPU ms', 'peak MB', 'wall x', 'CPU x'))
    for tool, wall, cpu, peak in rows:
        print('  %-56s %10.1f %10.1f %9.1f %9.2f %9.2f' % (tool, wall, cpu, peak, wall / ours[0], cpu / ours[1]))
    print()


def machine():
    model = 'unknown CPU'
    try:
        with open('/proc/cpuinfo') as info:
            model = next(line.split(':', 1)[1].strip() for line in info if line.startswith('model name'))
    except (OSError, StopIteration):
        pass
    return '%s, %d cores, load average %.1f (1 min) %.1f (15 min), %s' % (
        model, os.cpu_count(), os.getloadavg()[0], os.getloadavg()[2], time.strftime('%Y-%m-%d %H:%M'))
