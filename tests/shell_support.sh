# Sourced by the shell tests. fail WHAT says a check failed and marks the
# run failed (each test ends with exit "$failed"); require_tools VARIABLE
# TOOL... exits 77 (skipped) where a tool is missing, or 1 where the named
# variable is set, as CI sets it, so that CI never skips such a test.
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

require_tools() {
    local variable=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            if [ -n "${!variable:-}" ]; then
                echo "$tool is needed here ($variable is set)"
                exit 1
            fi
            echo "skipped: no $tool here"
            exit 77
        fi
    done
}
