# SPDX-License-Identifier: MIT
# check_hardening <program> [hardening-check option...]: the program is hardened as Debian hardens its own, by
# hardening-check (devscripts): PIE, stack protector, fortified C library calls, read-only
# relocations bound at start. Its control-flow check reads the property note that the linker
# keeps only where every object has it, and Debian 12's C library start files (Scrt1.o, crti.o)
# have none, so no program on Debian 12 passes it; the protection itself is checked in the
# code instead, by the endbr64 that -fcf-protection puts where an indirect branch may land.
# Source it after tests/need.sh and need hardening-check:devscripts objdump:binutils; it
# prints what it found, with the test's name first.

check_hardening() {
  local program=$1 test
  shift
  test=$(basename "$0" .sh)
  hardening-check --nocfprotection "$@" "$program" >"$work/hardening.log" 2>&1 \
    || { cat "$work/hardening.log" >&2; fail "hardening-check finds $program unhardened"; }
  local landings
  landings=$(objdump -d --no-show-raw-insn "$program" | grep -c 'endbr64' || true)
  [ "$landings" -gt 100 ] || fail "$program has $landings endbr64 landing pads: it was built without -fcf-protection"
  echo "$test: hardening-check${*:+ $*} passes: $(grep -c ': yes' "$work/hardening.log") protections found; $landings endbr64 landing pads (control-flow protection)"
}
