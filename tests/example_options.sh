# The options an example of examples/ needs beyond its source (sourced by the
# scripts that assemble every example): the Next example is written in the
# Z80N instructions.
example_options() {
  case $1 in
    next) echo --zxnext ;;
  esac
}
