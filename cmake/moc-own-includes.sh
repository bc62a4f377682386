#!/bin/sh
# Runs moc without the include folders under /usr (cmake/Moc.cmake says why).
# The configure writes this into the build folder with moc's path filled in.
n=$#
skip=0
while [ "$n" -gt 0 ]; do
  a=$1
  shift
  n=$((n - 1))
  if [ "$skip" = 1 ]; then
    skip=0
    case $a in /usr/*) continue ;; esac
    set -- "$@" -I "$a"
    continue
  fi
  case $a in
    -I/usr/*) ;;
    -I) skip=1 ;;
    *) set -- "$@" "$a" ;;
  esac
done
exec "@TAV_MOC@" "$@"
