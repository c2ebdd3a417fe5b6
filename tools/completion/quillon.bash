# Bash completion for Quillon's programs: ork, cvi, scene-info, quillon-view,
# demo_capture, quillon-content and quillon-music. Installed once per command
# name, so bash-completion finds it on demand; sourcing it by hand works too.

# Options a program lists in its --help.
_quillon_options() {
    "$1" --help 2>&1 | grep -o -- '--\?[a-zA-Z][-a-zA-Z0-9]*' | grep '^-' | sort -u
}

_quillon_files() {
    # $1: a pattern of extensions, such as "@(ork|rar)"; empty for any file.
    local IFS=$'\n'
    if [[ -n $1 ]]; then
        COMPREPLY+=($(compgen -f -X "!*.$1" -- "$cur") $(compgen -d -- "$cur"))
    else
        COMPREPLY+=($(compgen -f -- "$cur"))
    fi
    compopt -o filenames 2>/dev/null
}

_quillon_ork() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    shopt -s extglob
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "a l t x --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} archive="" i
    case $prev in
        -o) COMPREPLY=($(compgen -d -- "$cur")); compopt -o filenames 2>/dev/null; return ;;
        --charset) COMPREPLY=($(compgen -W "CP437 CP850 CP852 CP866 CP1251 UTF-8" -- "$cur")); return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        case $command in
            a) options="-f -m0 -m1 -m2 -m3 -m4 -m5 -mm -s -p --scramble --charset" ;;
            l) options="-v -b --charset" ;;
            t) options="-p --charset" ;;
            x) options="-p -y -n -o --charset" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # The first operand is the archive; after it, a adds files and the others
    # take member names from the archive itself.
    for ((i = 2; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -o|--charset) ((i++)) ;;
            -*) ;;
            *) archive=${COMP_WORDS[i]}; break ;;
        esac
    done
    if [[ -z $archive ]]; then
        _quillon_files "@(ork|rar|ORK|RAR)"
    elif [[ $command == a ]]; then
        _quillon_files ""
    else
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$(ork l -b "$archive" 2>/dev/null)" -- "$cur"))
        compopt -o filenames 2>/dev/null
    fi
}

_quillon_cvi() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    shopt -s extglob
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "make info x --help --version" -- "$cur"))
        return
    fi
    case ${COMP_WORDS[1]} in
        make)
            if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--rate" -- "$cur")); else _quillon_files "@(cvi|jpg|jpeg|JPG|JPEG)"; fi ;;
        info) _quillon_files "@(cvi|CVI)" ;;
        x)
            if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--png -y" -- "$cur")); else _quillon_files "@(cvi|CVI)"; fi ;;
    esac
}

# Programs whose operands are files and whose options are in --help.
_quillon_generic() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    shopt -s extglob
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_quillon_options "$1")" -- "$cur"))
        return
    fi
    case $1 in
        scene-info|quillon-view) _quillon_files "@(3ds|3DS)" ;;
        *) _quillon_files "" ;;
    esac
}

complete -F _quillon_ork ork
complete -F _quillon_cvi cvi
complete -F _quillon_generic scene-info quillon-view demo_capture quillon-content quillon-music
