# Sourced by the build and test scripts: $jobs is TARVIK_JOBS, or the machine's core count.
jobs=${TARVIK_JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "TARVIK_JOBS must be a whole number above 0, not \"$jobs\"" >&2
    exit 2
fi
