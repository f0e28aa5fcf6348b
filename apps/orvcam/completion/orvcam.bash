# bash completion for orvcam: commands, options, feature names and their entries, choices,
# files. The words come from the program being completed (its hidden `_complete` command), so
# they always fit that program. Camera names are not offered: finding them would initialise
# the camera SDK, and perhaps search the network, at every Tab.

# The words of one request to the program (commands, options [COMMAND], ...).
_orvcam_words() {
    "$_orvcam_program" _complete -- "$@" 2>/dev/null
}

# FEATURE=VALUE: the settable feature names with their "=", and after it the feature's entries.
_orvcam_settings() {
    if [[ $cur == *=* ]]; then
        local feature=${cur%%=*} prefix=
        # readline replaces the text after the last "=" only, unless "=" breaks no words
        [[ $COMP_WORDBREAKS == *=* ]] || prefix=$feature=
        mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "$(_orvcam_words values "$feature")" -- "${cur#*=}")
    else
        mapfile -t COMPREPLY < <(compgen -S = -W "$(_orvcam_words settable)" -- "$cur")
        compopt -o nospace
    fi
}

_orvcam() {
    local cur prev words cword split
    _init_completion -s || return

    local _orvcam_program=${words[0]}
    __expand_tilde_by_ref _orvcam_program

    # The command: the first word that is neither an option nor the value of one ("--gige off").
    local global_options command="" i
    global_options=$(_orvcam_words options)
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -* ]]; then
            [[ ${words[i]} != *=* ]] && grep -qxF -- "${words[i]}=" <<<"$global_options" && ((i++))
            continue
        fi
        command=${words[i]}
        break
    done
    local options
    options=$(_orvcam_words options ${command:+"$command"})

    case $prev in
        -s | --set)
            _orvcam_settings
            return
            ;;
        -o | --out)
            _filedir -d
            return
            ;;
        --load)
            _filedir json
            return
            ;;
        --emulate)
            # a flag: only --emulate=FILE takes a file
            if $split; then
                _filedir json
                return
            fi
            ;;
        --gige)
            mapfile -t COMPREPLY < <(compgen -W "off all $(ls /sys/class/net 2>/dev/null)" -- "$cur")
            return
            ;;
    esac
    # the value of any other option: its fixed choices if it has any
    if $split || { [[ $prev == -* ]] && grep -qxF -- "$prev=" <<<"$options"; }; then
        [[ $command ]] && mapfile -t COMPREPLY < <(compgen -W "$(_orvcam_words choices "$command" "$prev")" -- "$cur")
        return
    fi

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${options//=/}" -- "$cur")
        return
    fi
    if [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_orvcam_words commands)" -- "$cur")
        return
    fi
    case $command in
        get) mapfile -t COMPREPLY < <(compgen -W "$(_orvcam_words features)" -- "$cur") ;;
        set) _orvcam_settings ;;
        save | load) _filedir json ;;
        *) mapfile -t COMPREPLY < <(compgen -W "$(_orvcam_words choices "$command")" -- "$cur") ;;
    esac
} && complete -F _orvcam orvcam
