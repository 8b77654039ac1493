#!/usr/bin/env bash
# Builds the benchmarks in release mode (build/bench) and runs them; extra arguments go to the benchmark
# program (--benchmark_filter=XmlLoad, --benchmark_repetitions=5...). Prints engine/bare ratios at the end.
# TOVRA_JOBS caps the build's parallel jobs (by default Ninja's own choice), as it does for the test command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Paths below the checkout are hashed relative to it, so a fresh clone in another folder reuses the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/bench"

missing=()
dpkg -s libbenchmark-dev >/dev/null 2>&1 || missing+=(libbenchmark-dev)
dpkg -s librapidxml-dev >/dev/null 2>&1 || missing+=(librapidxml-dev)
if ((${#missing[@]})); then
  echo "installing ${missing[*]}"
  apt-get install -y "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRA_BENCH=ON -DTOVRA_TESTS=OFF \
  -DTOVRA_SANITIZE=OFF >/dev/null
# --cache-model: only the hierarchy's steady frames, under valgrind's cache model with a last level of the
# size of a core's own second level here (512 KiB): the data lines an object visit misses at 10,000 and at
# 100,000 objects, counted rather than timed, so that two builds compare on a loaded machine. The counts per
# function are in build/bench/cache-model-<size>.out (callgrind_annotate --show=DLmr,DLmw,Ir --sort=DLmr).
if [[ "${1:-}" == "--cache-model" ]]; then
  cmake --build "$build" ${TOVRA_JOBS:+-j "$TOVRA_JOBS"} --target tovra_bench
  for size in 10k 100k; do
    out="$build/cache-model-$size.out"
    valgrind --tool=callgrind --cache-sim=yes --LL=524288,8,64 --collect-atstart=no --callgrind-out-file="$out" \
      "$build/tovra_bench" --benchmark_filter="^HierarchyFrameSteady$size/" >/dev/null 2>&1
    python3 - "$out" "$size" <<'PY'
import sys
path, size = sys.argv[1], sys.argv[2]
events = totals = None
for line in open(path):
    if line.startswith("events:"):
        events = line.split()[1:]
    elif line.startswith(("summary:", "totals:")):
        totals = [int(x) for x in line.split()[1:]]
if not events or not totals:
    sys.exit(f"no counts in {path}")
count = dict(zip(events, totals))
# Both cases visit two million objects (200 frames of 10,000, 20 of 100,000).
visits = 2_000_000
print(f"HierarchyFrameSteady{size:5s} {count['Ir'] / visits:7.2f} instructions, "
      f"{(count['D1mr'] + count['D1mw']) / visits:.3f} first-level and "
      f"{(count['DLmr'] + count['DLmw']) / visits:.3f} last-level data misses an object visit")
PY
  done
  exit 0
fi
cmake --build "$build" ${TOVRA_JOBS:+-j "$TOVRA_JOBS"} --target tovra_bench tovra-run tovra-startup-baseline tovra-startup-baseline-linked tovra-first-frame-baseline tovra_demo_content tovra_system_movie

# The OpenGL benchmarks need an X display: without one, a private Xvfb serves this run (Mesa's software
# rasteriser draws, as in the pixel tests); they are skipped when Xvfb is not installed either.
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  for number in $(seq 171 199); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.05; done
    export DISPLAY=":$number"
    break
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
"$build/tovra_bench" --benchmark_out="$build/results.json" --benchmark_out_format=json "$@"

# Whole processes, started and stopped: a one-frame headless run of the demo beside a program that does
# nothing but load the engine's libraries (FFmpeg's excepted), and the demo's frame on the hardware renderer
# (the difference between a 121-frame and a 1-frame run). Start-up is compared by processor time (user and
# system, the least of several alternating runs), which other work on a loaded machine inflates far less than
# clock time; the median clock times are printed beside it.
# The start-up pair is timed as installed (both programs and the demo's files copied into a temporary
# folder, as an installer writes them) and as the build left them: a file the linker has just written sits in
# the page cache in small pieces and costs each run about twenty more page faults than the same bytes
# copied, which is the build's state and not the player's.
python3 - "$build" > "$build/process-times.json" <<'PY'
import json, os, re, shutil, statistics, subprocess, sys, tempfile, time
build = sys.argv[1]
def demo_run(prefix):
    # The sound card opened as the game opens it: the driver's stepped sound would leave that out of the start.
    return [f"{prefix}/tools/tovra-run", "--root", f"{prefix}/host/Game", "--set",
            "STARTUP_PROJECT=demo.niloproject", "--audio-output", "device"]
run = demo_run(build)
def timed(command, env=None):
    """Clock and processor seconds of one whole run of the command."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with {child.returncode}")
    return elapsed, usage.ru_utime + usage.ru_stime
# A folder of its own for the single-instance lock: a demo running elsewhere must not end these runs early.
private = tempfile.mkdtemp(prefix="tovra-bench-")
quiet = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=private,
             XDG_DATA_HOME=private)
installed = tempfile.mkdtemp(prefix="tovra-bench-installed-")
os.makedirs(f"{installed}/tools")
shutil.copy2(f"{build}/tools/tovra-run", f"{installed}/tools/")
shutil.copy2(f"{build}/tovra-startup-baseline", installed)
shutil.copy2(f"{build}/tovra-startup-baseline-linked", installed)
shutil.copytree(f"{build}/host", f"{installed}/host", ignore=shutil.ignore_patterns("CMakeFiles", "tovra"))
def start_pair(prefix):
    """Clock and processor times of 31 alternating one-frame runs of the demo and the bare program: each run
    takes some 20 ms, and the least of 11 swung by a tenth from one bench run to the next."""
    demo, baseline, linked = [], [], []
    for _ in range(31):
        demo.append(timed(demo_run(prefix) + ["--frames", "1"], quiet))
        baseline.append(timed([f"{prefix}/tovra-startup-baseline"]))
        linked.append(timed([f"{prefix}/tovra-startup-baseline-linked"]))
    return {"demo_start": statistics.median(t[0] for t in demo),
            "baseline_start": statistics.median(t[0] for t in baseline),
            "demo_start_cpu": min(t[1] for t in demo), "baseline_start_cpu": min(t[1] for t in baseline),
            "linked_start": statistics.median(t[0] for t in linked),
            "linked_start_cpu": min(t[1] for t in linked)}
try:
    result = start_pair(installed)
    result["as_built"] = start_pair(build)
finally:
    shutil.rmtree(installed)
# The demo's peak resident memory, walked by the playthrough into its first location and three seconds there,
# by the player the tests' runs have (the script starts at the main menu, past the first-player question).
data = os.path.join(os.path.dirname(build), "..", "tests", "data")
script_path = os.path.join(data, "demo", "playthrough.input")
if os.path.exists(script_path):
    lines = open(script_path).read().split("\n")
    marks = [i for i, line in enumerate(lines) if line.startswith("# == ")]
    if marks:
        player = tempfile.mkdtemp(prefix="tovra-bench-player-")
        # The edition's own folder (the demo is a collector's edition), where the game reads its players.
        profiles = os.path.join(player, "Tovra", "Tovra Demo", "CE", "profile")
        os.makedirs(profiles)
        shutil.copy2(os.path.join(data, "demo_player", "Profile_01.prf"), profiles)
        walk = os.path.join(player, "first-location.input")
        with open(walk, "w") as out:
            out.write("\n".join(lines[:marks[0] + 1]) + "\n@+180 mouse_move 1 1\n")
        child = subprocess.Popen(run + ["--input", walk], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 env=dict(quiet, XDG_DATA_HOME=player))
        _, status, usage = os.wait4(child.pid, 0)
        if os.waitstatus_to_exitcode(status) == 0:
            result["demo_peak_rss"] = usage.ru_maxrss
        shutil.rmtree(player)
if os.environ.get("DISPLAY"):
    hardware = dict(os.environ, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1", XDG_RUNTIME_DIR=private,
                    XDG_DATA_HOME=private)
    one, many = [], []
    for _ in range(5):
        one.append(timed(run + ["--renderer", "hardware", "--frames", "1"], hardware)[0])
        many.append(timed(run + ["--renderer", "hardware", "--frames", "121"], hardware)[0])
    result["demo_frame_hardware"] = (statistics.median(many) - statistics.median(one)) / 120
    # Start to first frame shown on the hardware renderer, against a bare program that decodes the same
    # pictures with libpng on as many threads as the engine's parallel parts have, uploads them and draws
    # them with OpenGL. The pictures are those the demo holds once its first frame is shown (the splash's,
    # and the main menu's it has read ahead), as its renderer lists them; both sides read the clock the
    # moment their frame is shown, against the moment this script started them.
    listing_script = os.path.join(private, "textures.console")
    with open(listing_script, "w") as out:
        out.write("\nrenderer.logtextures\n")
    listing = subprocess.run(run + ["--renderer", "hardware", "--console", listing_script], env=hardware,
                             capture_output=True, text=True).stdout
    names = [name for name in re.findall(r"Name : '([^']+)'", listing) if not name.startswith(("##", "__"))]
    content = os.path.join(build, "host", "GameContent")
    files = {name.lower(): os.path.join(content, name) for name in os.listdir(content)}
    pictures = [files[name.lower()] for name in names if name.lower() in files]
    threads = min(len(os.sched_getaffinity(0)), 8)
    clock = os.path.join(private, "first-frame.clock")
    def first_frame(command):
        if os.path.exists(clock):
            os.remove(clock)
        start = time.monotonic_ns() // 1000
        child = subprocess.run(command, env=hardware, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if child.returncode != 0 or not os.path.exists(clock):
            sys.exit(f"{' '.join(command[:2])} showed no first frame ({child.returncode})")
        with open(clock) as shown:
            return (int(shown.read()) - start) / 1e6
    if pictures:
        engine_first, bare_first = [], []
        for _ in range(9):
            engine_first.append(first_frame(run + ["--renderer", "hardware", "--frames", "1",
                                                   "--first-frame-clock", clock]))
            bare_first.append(first_frame([f"{build}/tovra-first-frame-baseline", clock, str(threads)] + pictures))
        result["first_frame"] = {"engine": statistics.median(engine_first), "bare": statistics.median(bare_first),
                                 "engine_least": min(engine_first), "bare_least": min(bare_first),
                                 "pictures": len(pictures), "bytes": sum(os.path.getsize(p) for p in pictures),
                                 "threads": threads}
    else:
        result["first_frame_skipped"] = "the demo's renderer listed no pictures of its content"
else:
    result["first_frame_skipped"] = "no X display and no Xvfb for the hardware renderer"
json.dump(result, sys.stdout)
PY

python3 - "$build/results.json" "$build/process-times.json" <<'PY'
import json, re, sys
# With --benchmark_repetitions the median of the repetitions stands for the case. A filter that matches no
# case (--benchmark_filter=NONE, for the process timings alone) leaves the results file empty.
runs, medians = {}, {}
with open(sys.argv[1]) as results:
    text = results.read()
# Google Benchmark adds the case's options to its name: "/process_time" (a case timed by the processor time of
# the whole process, its work running on several threads), "/real_time", "/manual_time", "/iterations:N" (a
# fixed count of rounds). A case is paired by the name it was given.
options = re.compile(r"(/(process_time|real_time|manual_time|iterations:\d+|repeats:\d+|threads:\d+))+$")
def given(name):
    return options.sub("", name)
for b in json.loads(text)["benchmarks"] if text.strip() else []:
    if b.get("error_occurred"):
        continue
    b["by_process"] = b.get("run_name", b["name"]).endswith("/process_time")
    if b.get("run_type") == "iteration":
        runs[given(b["name"])] = b
    elif b.get("aggregate_name") == "median":
        medians[given(b["run_name"])] = b
runs.update(medians)
# Each case reports its times in its own unit: both sides of a ratio are taken in seconds.
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def seconds(run, key="real_time"):
    return run[key] * scale[run.get("time_unit", "ns")]
# Cases that compare a scene with a part against the same scene without it: what the part adds, in
# microseconds a frame, against the budget it was given. Per case: the frames one iteration of each side
# holds, the budget in microseconds, what is compared.
budgets = {
    "InventoryFrame": (1000, 1000, "a 20-slot bar and three flights against the location without the bar"),
    "ItemBoxes": (1, 1000, "a frame with 100 item boxes while an item is held against one box"),
    "MinigameFrame": (1, 1000, "a running minigame of 200 pulsing pieces against an empty location"),
    "TravelMapFrame": (1, 1000, "a shown travel map of 50 places and 80 paths against the location without it"),
    "HOLabelList": (1, 2000, "a layout of 20 labels with 10 collected against none collected"),
    "HintSearch20x300": (1, 1000, "the search with its cached lists against walking every subtree again"),
    "HasHintInFrame": (1, 1000, "one question whether a location holds a hint; bare: a frame's sleep"),
}
print("\nengine / bare (real time, unless said):")
for name, run in runs.items():
    case, _, side = name.partition("/")
    bare = runs.get(case + "/bare")
    if side == "engine" and bare and case not in budgets and case != "HOAssignment":
        calls = f"   {run['draw_calls']:.0f} draw calls" if "draw_calls" in run else ""
        # A case whose work runs on several threads is timed by the processor time of the whole process on
        # both sides (the saves print theirs on a line of their own, beside the clock's).
        if run["by_process"] and bare["by_process"] and case not in ("SaveGame", "SmallSave"):
            print(f"  {case:24s} {seconds(run, 'cpu_time') / seconds(bare, 'cpu_time'):8.2f}x"
                  f"   processor time of the whole process on both sides{calls}")
            continue
        # A case timed beside its paired form: the two sides above ran seconds apart, the paired line's met
        # the same moment.
        if any(n.startswith(case + "Paired") for n in runs):
            calls += "   (sides seconds apart; the paired line below compares them at the same moment)"
        print(f"  {case:24s} {seconds(run) / seconds(bare):8.2f}x{calls}")
        if case in ("SaveGame", "SmallSave"):
            # The engine's save syncs the file and its folder to the disk, as both bare sides do: the wait for
            # the disk shows in clock time only. Its processor time is that of every thread of the process
            # (the save lets go of the backup it replaced on a thread of its own), the clock's is not. Beside
            # them, the engine against the LZ4 pass alone.
            unit = run.get("time_unit", "ms")
            print(f"  {case + ' (processor)':24s} {seconds(run, 'cpu_time') / seconds(bare, 'cpu_time'):8.2f}x"
                  f"   {run['cpu_time']:.1f} {unit} of processor time on all its threads, {run['real_time']:.1f}"
                  f" {unit} clock with the two syncs")
            lz4 = runs.get(case + "Compression/bare")
            if lz4:
                print(f"  {case + ' / LZ4 alone':24s} {seconds(run) / seconds(lz4):8.2f}x"
                      f"   processor {seconds(run, 'cpu_time') / seconds(lz4, 'cpu_time'):.2f}x")
            # The bare side that also walks a plain tree and writes as many records: the symmetric yardstick.
            records = runs.get(case + "Records/bare")
            if records:
                print(f"  {case + ' / with records':24s} {seconds(run) / seconds(records):8.2f}x"
                      f"   processor {seconds(run, 'cpu_time') / seconds(records, 'cpu_time'):.2f}x")
shown_budgets = [case for case in budgets if case + "/engine" in runs and case + "/bare" in runs]
if shown_budgets or "HOAssignment/engine" in runs:
    print("\nadded cost a frame (engine minus bare), against its budget:")
for case in shown_budgets:
    frames, budget, what = budgets[case]
    engine, bare = runs[case + "/engine"], runs[case + "/bare"]
    beside = ""
    if case in ("HintSearch20x300", "HasHintInFrame"):
        # The bare side is no scene without the part: the engine's own time is what the frame pays.
        added = seconds(engine) / frames * 1e6
        if case == "HintSearch20x300":
            beside = f" ({seconds(engine) / seconds(bare):.2f}x the search without the cache)"
    else:
        added = (seconds(engine) - seconds(bare)) / frames * 1e6
    verdict = "within" if added <= budget else "OVER"
    print(f"  {case:24s} {added:8.1f} us a frame   {verdict} {budget:.0f} us: {what}{beside}")
ho = runs.get("HOAssignment/engine")
if ho:
    cost = seconds(ho) * 1e3
    print(f"  {'HOAssignment':24s} {cost:8.2f} ms a scene start   {'within' if cost <= 2.0 else 'OVER'} 2 ms:"
          f" the genetic search of a location's three scenes"
          + (f" (the old quota fill {seconds(runs['HOAssignment/bare']) * 1e3:.3f} ms)"
             if "HOAssignment/bare" in runs else ""))
# A case that times both sides of another in alternating rounds (HierarchyLoadBench.cpp) gives its ratio under
# the same conditions beside the one above, whose two sides ran seconds apart.
if any("ratio_median" in run for run in runs.values()):
    print("\nengine / bare in alternating rounds:")
for name, run in runs.items():
    if "ratio_median" in run:
        case = name.partition("/")[0].replace("Paired", "") + " paired"
        clock = f"; clock {run['clock_ratio_median']:.2f}x" if "clock_ratio_median" in run else ""
        print(f"  {case:24s} {run['ratio_median']:8.2f}x   processor time, both sides alternating, median of"
              f" rounds; least against least {run['ratio_least']:.2f}x ({run['engine_ms']:.2f} ms against"
              f" {run['bare_ms']:.2f} ms){clock}")
mixed = runs.get("MixedScene2000")
if mixed:
    print(f"  {'MixedScene2000':24s} {mixed['draw_calls'] / mixed['forced_changes']:8.2f}x"
          f"   {mixed['draw_calls']:.0f} draw calls for {mixed['forced_changes']:.0f} forced state changes")
times = json.load(open(sys.argv[2]))
def start_line(name, pair, where, side="baseline"):
    print(f"  {name:24s} {pair['demo_start_cpu'] / pair[side + '_start_cpu']:8.2f}x"
          f"   {pair['demo_start_cpu'] * 1000:.0f} ms of processor time against"
          f" {pair[side + '_start_cpu'] * 1000:.0f} ms (clock {pair['demo_start'] * 1000:.0f} ms against"
          f" {pair[side + '_start'] * 1000:.0f} ms), {where}")
start_line("DemoStart (1 frame)", times, "installed")
# The yardstick links every library the engine linked before it opened its decoders at first use; beside it, a
# do-nothing program linked exactly as the game programs are now tells the engine's own share.
if "linked_start_cpu" in times:
    start_line("DemoStart, as linked", times, "installed, against a program linked as the demo is", "linked")
if "as_built" in times:
    start_line("DemoStart as built", times["as_built"], "the build's own files")
if "demo_frame_hardware" in times:
    frame = times["demo_frame_hardware"] * 1000
    print(f"  {'DemoFrameHardware':24s} {frame:8.2f} ms a frame, {114 / max(frame, 1e-3):.1f}x faster than 114 ms")
if "first_frame" in times:
    first = times["first_frame"]
    print(f"  {'DemoFirstFrame':24s} {first['engine'] / first['bare']:8.2f}x   start to first frame on the hardware"
          f" renderer, median of 9: {first['engine'] * 1000:.0f} ms against {first['bare'] * 1000:.0f} ms for a bare"
          f" libpng and OpenGL program ({first['pictures']} pictures, {first['bytes'] / 1e6:.1f} MB of PNG,"
          f" {first['threads']} threads); least against least {first['engine_least'] / first['bare_least']:.2f}x"
          f" (goal 1.5x)")
elif "first_frame_skipped" in times:
    print(f"  {'DemoFirstFrame':24s}  skipped: {times['first_frame_skipped']}")
# Cases named <load>10k and <load>100k: the cost per object at 100,000 against 10,000. A load with a case
# <load>Growth (which interleaves the two sizes by processor time, see HierarchyLoadBench.cpp) is given by
# that one, by the median of its rounds' own ratios: two cases run a minute apart on this shared machine
# gave anything from 0.75 to 1.5 for the same build.
# (A growth case runs a fixed count of rounds: its name ends in "/iterations:16".)
growth = []
measured = {name.partition("/")[0] for name, run in runs.items() if "growth_median" in run}
for name, run in runs.items():
    case, _, side = name.partition("/")
    if side == "engine" and case.endswith("100k") and case[:-4] + "Growth" not in measured:
        small = runs.get(case[:-4] + "10k/engine")
        if small:
            growth.append(f"  {case[:-4]:24s} {(seconds(run) / 100000) / (seconds(small) / 10000):8.2f}x")
    elif case in measured and not case.endswith("GrowthBare"):
        # A growth case may time a teardown too, and may have a bare twin of the same tree shape.
        teardown = f"; teardown {run['teardown_growth']:.2f}x" if "teardown_growth" in run else ""
        twin = next((r for n, r in runs.items() if n.partition("/")[0] == case + "Bare"), None)
        bare = f"; a bare walk of the same tree {twin['growth_median']:.2f}x" if twin else ""
        growth.append(f"  {case[:-6]:24s} {run['growth_median']:8.2f}x   processor time, median of rounds; least"
                      f" of rounds {run['growth']:.2f}x: {run['small_ns_per_object']:.0f} ns an object at"
                      f" 10,000, {run['large_ns_per_object']:.0f} ns at 100,000{teardown}{bare}")
if growth:
    print("\nper-object cost, 100,000 / 10,000 objects (real time unless said):")
    print("\n".join(growth))
# What memory a scene costs, so that a change that grows it shows: the heap bytes an object of the
# 100,000-object frame case takes (its block, name, list entries, registry entry) against the object's own
# size, and the demo's peak resident memory standing in a location.
large = runs.get("HierarchyFrame100k/engine")
if large or "demo_peak_rss" in times:
    print("\nmemory:")
if large:
    print(f"  {'HierarchyObject100k':24s} {large['heap_bytes_per_object']:8.0f} bytes of heap an object,"
          f" {large['object_size']:.0f} bytes the object itself")
if "demo_peak_rss" in times:
    print(f"  {'DemoPeakResident':24s} {times['demo_peak_rss'] / 1024:8.1f} MiB at most, standing in the first"
          f" location of the playthrough")
# Cases whose bare side does the work the engine must do (a plain loop would skip it), with what it
# compares.
honest = {
    "TriggerFire": "bare: 1,000 weak targets, each locked for its call (a connection skips a gone target)",
    "CurveSample": "bare: the knot search and Catmull-Rom weights on a plain array of the knots",
    "SoundScriptFrame": "bare: plain four-level trees, each level a virtual node, the fade handed down",
    "Flights1000": "bare: weak targets locked, a virtual path, the point into the parent's space, a stale mark",
    "WidgetHover": "bare: a tree of plain nodes of two classes, each asked (by virtual calls) visible with its"
                   " parent, enabled, its subtree and its own test: the point into its space, the grown rectangle",
    "CarouselLayout10": "bare: keys eased, pose and quads as chained 4 x 4 products, corners, nine drawables set",
    "SmallSave": "bare: LZ4, then a new file written and synced, renamed over the old, the folder synced",
    "SaveGame": "bare: LZ4 in the container's blocks, the packed bytes scrambled, fed to the package's keyed hash"
                " and written to a new file that is synced, renamed over the old, the folder synced; no objects",
    "SaveGameRecords": "bare: as SaveGame's, over records it writes itself: as many plain objects in trees of the"
                       " same shape, walked and written with memcpy in the engine's record layout",
    "HoveredButtons2k": "bare: plain records, no engine widget, each with a picture and a caption of the same"
                        " renderer: the point tested, the state's picture chosen and shown, the caption shown",
    "HoveredSwitchers200": "bare: plain records: the cursor's levels, the top one's picture shown at the pointer"
                           " (asked of the input at each change), a flag and a state asked through weak references,"
                           " the glow faded and its colour set on a picture of the same renderer",
    "AchievementEvents": "bare: 300 plain records an event: contexts kept, kind and category matched, counted,"
                         " the state change noted",
    "ObjectStreamLoad": "bare: a plain tagged reader of the same fields, each tag, type and length checked",
    "InputTouchSequences": "bare: queued under a lock with the time, taken a frame, tracked, routed; tap, drag,"
                           " pinch, scene drag recognized in renewed recognizers, each change sent to a listener",
}
# A second bare side of a case compares with that case's engine side.
engine_of = {"SaveGameRecords": "SaveGame"}
shown = [case for case in honest if engine_of.get(case, case) + "/engine" in runs and case + "/bare" in runs]
if shown:
    print("\nbare sides that do the engine's work:")
    for case in shown:
        engine = runs[engine_of.get(case, case) + "/engine"]
        print(f"  {case:24s} {seconds(engine) / seconds(runs[case + '/bare']):8.2f}x"
              f"   {honest[case]}")
# Every other case, which has no bare side of its own (a second engine form, a sweep, a count): its time.
paired_sides = ("engine", "bare")
others = []
for name, run in runs.items():
    case, _, side = name.partition("/")
    if side in paired_sides and (case + "/engine" in runs and case + "/bare" in runs):
        continue
    if "ratio_median" in run or "growth_median" in run or name == "MixedScene2000":
        continue
    if side == "bare" and case in engine_of:
        continue
    others.append(f"  {name:40s} {seconds(run) * 1e3:10.3f} ms an iteration")
if others:
    print("\ncases without a pair (time an iteration):")
    print("\n".join(others))
PY
