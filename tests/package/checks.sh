# What the package checks share (sourced): the counted checks, and the
# options each example needs.
export LC_ALL=C
. "$(dirname "${BASH_SOURCE[0]}")/../example_options.sh"

passed=0
failed=0
# check WHAT COMMAND...: counts the command's success; prints WHAT when it fails.
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $what"
  fi
}
