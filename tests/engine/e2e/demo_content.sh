# Shared by the end-to-end scripts: whether the default content beside the demo
# programs (build/bin/vexdata.ork, made by the content target) holds every file
# the demo loads. Source it, then call: content_has <build> NAME... or
# content_complete <build>.

# The archive members the demo's effects load by name (their scenes' textures
# come on top of these).
demo_members="fscreen.jpg city.3ds explode.cvi target1.tga target2.tga mbase.3ds
launch.cvi rokets.3ds man.3ds man_kil.jpg man_wat.jpg head_2.jpg city2.3ds head_re.jpg
head_os.jpg head.3ds korabli.3ds ribka.3ds skull.jpg fisher.jpg final.3ds ky.jpg orvel.jpg
ev.jpg qx.jpg"

# content_has BUILD NAME...: every name is a member of BUILD/bin/vexdata.ork.
content_has() {
  local build=$1; shift
  [ -f "$build/bin/vexdata.ork" ] && [ -x "$build/bin/ork" ] || return 1
  local listing
  listing=$("$build/bin/ork" l "$build/bin/vexdata.ork" 2>/dev/null) || return 1
  local name
  for name in "$@"; do
    # Names end each line of the listing; the engine matches them without case.
    grep -qiE "(^|[ \\\\/])${name//./\\.}\$" <<<"$listing" || return 1
  done
}

content_complete() { content_has "$1" $demo_members; }
