#!/usr/bin/python3
"""Writing and reading a drawing of 100,000 lines and 20,000 multiline texts (the texts as
the table renderer writes cell texts), side by side:

  Gridmere   bench_dxf: BM_WriteDxf (dxfOut: the file built, written, flushed to the disk
             and moved into place), BM_ReadDxf (the file opened into a new database), and
             BM_FlushDxf (the same number of bytes only written and flushed: the disk's part),
             BM_SaveMemory (the heap of a save, and of a save of a drawing four times as large);
  ezdxf      the same entities in a new R2010 document: saveas (written, not flushed), and
             readfile of the file it wrote;
and, whole process against whole process on the same file (ezdxf's), pinned to the same
cores (GRIDMERE_CORES, default 0,1) and run in turns, medians of GRIDMERE_RUNS runs (default
5) with their peak memory: cadshell opening the drawing and quitting, against a Debian
Python process importing ezdxf and reading it.

Both sides run pinned to the same cores (GRIDMERE_CORES), in turns, one run of each per
round; times are the medians of GRIDMERE_RUNS rounds (default 5), wall-clock and CPU (user +
system); the multiples are of Gridmere's times. Usage: bench/compare/dxf.py (GRIDMERE_BUILD
names the build folder, default build/, built in the Release configuration).
"""
import os
import shutil
import statistics
import sys
import tempfile

import timing

EZDXF = '''
import ezdxf

def drawing():
    doc = ezdxf.new('R2010')
    space = doc.modelspace()
    for i in range(100000):
        space.add_line((i * 0.5, (i % 100) * 0.25), (i * 0.5 + 0.5, (i % 100) * 0.25), dxfattribs={'color': 1 + i % 255})
    font = '\\\\fArial|b0|i0|c0|p34;'
    for i in range(20000):
        text = font + 'Item R%dC%d' % (i // 20 + 1, i % 20 + 1)
        if i % 5 == 0:
            text += '\\\\Psecond line of a wrapped description' + ('\\\\Pand a third' if i % 10 == 0 else '')
        if i % 10 == 3:
            text = font + '{\\\\fArial|b1|i0|c0|p34;Bold} and plain %d' % i
        space.add_mtext(text, dxfattribs={'insert': (i % 20 * 30.0, -(i // 20) * 8.0), 'char_height': 2.5, 'width': 28.0,
                                          'attachment_point': 1})
    return doc
'''

WRITE = EZDXF + '''
import time

def work(path):
    doc = drawing()
    wall, cpu = time.perf_counter(), time.process_time()
    doc.saveas(path)
    return (time.perf_counter() - wall) * 1000, (time.process_time() - cpu) * 1000
'''

READ = '''
import ezdxf

def work(path):
    ezdxf.readfile(path)
'''

READ_PROCESS = '''
import sys

import ezdxf

ezdxf.readfile(sys.argv[1])
'''


def main():
    folder = tempfile.mkdtemp(prefix='gridmere-compare-')
    try:
        path = os.path.join(folder, 'ezdxf.dxf')
        # In turns on the same cores: one run of each side per round, then the medians.
        runs = int(os.environ.get('GRIDMERE_RUNS', '5'))
        rounds = {name: [] for name in ('BM_WriteDxf', 'BM_FlushDxf', 'BM_ReadDxf', 'ezdxf write', 'ezdxf read')}
        for _ in range(runs):
            ours = timing.benchmark('bench_dxf', 'BM_(Write|Flush|Read)Dxf', repetitions=1)
            for name in ('BM_WriteDxf', 'BM_FlushDxf', 'BM_ReadDxf'):
                rounds[name].append(ours[name])
            rounds['ezdxf write'].append(timing.python(WRITE, [path], runs=1))
            rounds['ezdxf read'].append(timing.python(READ, [path], runs=1))
        median = {name: tuple(statistics.median(run[i] for run in rows) for i in range(2))
                  for name, rows in rounds.items()}
        write, flush, read = median['BM_WriteDxf'], median['BM_FlushDxf'], median['BM_ReadDxf']
        ezdxf_write, ezdxf_read = median['ezdxf write'], median['ezdxf read']
        memory = timing.counters('bench_dxf', 'BM_SaveMemory')
        print('Drawing: 100,000 LINE + 20,000 MTEXT, ezdxf\'s file %d bytes; %s\n' % (os.path.getsize(path), timing.machine()))
        timing.table('Write (multiples of Gridmere\'s time)', [
            ('Gridmere: dxfOut, flushed to the disk', *write),
            ('  of which writing and flushing the bytes alone', *flush),
            ('ezdxf: saveas (not flushed)', *ezdxf_write),
        ], write)
        timing.table('Read (multiples of Gridmere\'s time)', [
            ('Gridmere: readDwgFile', *read),
            ('ezdxf: readfile', *ezdxf_read),
        ], read)
        build = timing.build_folder()
        os.environ['GRIDMERE_PLATFORM_HOME'] = os.path.join(folder, 'platform')
        quit_script = os.path.join(folder, 'quit.scr')
        with open(quit_script, 'w') as out:
            out.write('QUIT\n')
        whole = timing.interleaved({
            'Gridmere: cadshell opens the file and quits': [os.path.join(build, 'bin', 'cadshell'), '--script',
                                                             quit_script, path],
            'ezdxf: python3 imports ezdxf, readfile': timing.python_process(READ_PROCESS, [path]),
        }, runs)
        ours_whole = whole['Gridmere: cadshell opens the file and quits']
        timing.memory_table('Read ezdxf\'s file, whole processes on cores %s, medians of %d runs in turns' % (
            timing.CORES, runs), [(name, *figures) for name, figures in whole.items()], ours_whole)
        small, large = memory['BM_SaveMemory/1/iterations:1'], memory['BM_SaveMemory/4/iterations:1']
        bound = 1.1 * small['peak_MB'] + large['drawing_MB'] - small['drawing_MB']
        print('\nSave memory (heap): the drawing %.1f MB, peak %.1f MB; four times as large %.1f MB, peak %.1f MB; '
              'bound 1.1 x %.1f + %.1f = %.1f MB: %s' % (
                  small['drawing_MB'], small['peak_MB'], large['drawing_MB'], large['peak_MB'], small['peak_MB'],
                  large['drawing_MB'] - small['drawing_MB'], bound, 'kept' if large['peak_MB'] <= bound else 'EXCEEDED'))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
