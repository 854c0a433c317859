#!/usr/bin/env bash
# Builds the front end's libFuzzer target with clang. The build (CMake) runs it
# into its own folder (FUZZ_OUT) wherever clang is at hand; running the target
# stays by hand.
# Usage: fuzz/build.sh   -> fuzz/out/tsql_fuzz, then (new inputs go to fuzz/corpus, seeds stay put):
#        fuzz/out/tsql_fuzz -max_total_time=300 -dict=fuzz/tsql.dict fuzz/corpus fuzz/seeds
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cxx="${CXX:-$(command -v clang++-14 || command -v clang++)}"
out="${FUZZ_OUT:-$here/fuzz/out}"
mkdir -p "$out" "$here/fuzz/corpus"
"$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$here/src" -I"$here/tests/tsql" \
  "$here/fuzz/tsql_fuzz.cpp" "$here"/src/hospitaldb/tsql/*.cpp "$here"/src/hospitaldb/tsql/*/*.cpp "$here/tests/tsql/FakeCatalog.cpp" \
  -lsqlite3 -o "$out/tsql_fuzz"
echo "built $out/tsql_fuzz"
