#!/usr/bin/env bash
# Compiler launcher of the GCC build (see the top CMakeLists): runs the
# compile it is given, then compiles the same source with clang, so that code
# only GCC accepts stops this build instead of `make fuzz`, which builds with
# clang. clang only parses and checks the source (no object: the checks that
# differ between the compilers are all in the front end, and this costs the
# build a third less); through ccache, when the build uses it, an unchanged
# source costs clang nothing the next time.
#
#     comprueba_clang.sh CLANG++ [ccache] COMPILER ARGUMENTS...
set -uo pipefail

clang="$1"
shift
"$@" || exit

cache=()
if [ "$(basename "$1")" = ccache ]; then
  cache=("$1")
  shift
fi
shift # the compiler

args=()
objeto=""
while [ $# -gt 0 ]; do
  case "$1" in
    -o) objeto="$2"; shift 2 ;;
    -MF | -MT | -MQ) shift 2 ;;
    -MD | -MMD) shift ;;
    *) args+=("$1"); shift ;;
  esac
done
[ -n "$objeto" ] || exit 0

# Warnings are GCC's to give: clang is asked only whether it takes the code.
if ! "${cache[@]}" "$clang" "${args[@]}" -O0 -g0 -w -fsyntax-only; then
  rm -f "$objeto"
  echo "comprueba_clang: clang does not take this code (make fuzz builds with clang); write it so that both compilers do" >&2
  exit 1
fi
