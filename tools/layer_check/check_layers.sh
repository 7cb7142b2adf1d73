#!/usr/bin/env bash
# Checks that the folders under a source tree use each other only as a layers file allows.
#
#   check_layers.sh <src-dir> <layers-file>
#
# The layers file has one line per folder, "folder: allowed-folder ...", with an optional "[qt]" mark for a folder
# that may use Qt; "#" starts a comment. A folder may use itself, the folders on its line and, transitively,
# whatever those may use. The check covers, for every folder F directly under <src-dir>:
#   - every #include of a header in another listed folder, from any .h/.cpp (and .hpp/.hh/.cc/.cxx/.inl) file
#     at any depth in F; a quoted include is looked up beside the including file first, then under <src-dir>,
#     as the compiler does, so "../chart/x.h" counts as chart and a local "sub/x.h" stays inside F;
#   - every #include <Q...> (Qt header), allowed only in a [qt] folder;
#   - every qorvel_<folder> name and every Qt6:: target in F's CMakeLists.txt and *.cmake files;
#   - F itself must be listed, so a new folder gets its place in the layers.
# The layers file must name only listed folders and must not have a cycle.
#
# Prints one line per violation and exits 1; prints "layers: N folders clean" and exits 0 when there is none.
# Exit 2: wrong arguments or a file that cannot be read. Needs bash, grep, sed and awk (POSIX awk; mawk is fine).

export LC_ALL=C

if (($# != 2)); then
    echo "usage: check_layers.sh <src-dir> <layers-file>" >&2
    exit 2
fi
src_arg=$1
layers_arg=$2
if [[ ! -d $src_arg ]]; then
    echo "layers: no folder $src_arg" >&2
    exit 2
fi
if [[ ! -f $layers_arg || ! -r $layers_arg ]]; then
    echo "layers: cannot read $layers_arg" >&2
    exit 2
fi

# Paths are printed as given on the command line; the scan itself runs inside the source folder.
shown_src=$src_arg
while [[ $shown_src == */ && $shown_src != / ]]; do
    shown_src=${shown_src%/}
done
layers_path=$layers_arg
[[ $layers_path == /* ]] || layers_path=$PWD/$layers_path
cd "$src_arg" || exit 2

shopt -s globstar nullglob
folders=()
for d in */; do
    folders+=("${d%/}")
done
code_files=()
cmake_files=()
for f in */**; do
    [[ -f $f ]] || continue
    case ${f##*/} in
        *.h | *.hh | *.hpp | *.cpp | *.cc | *.cxx | *.inl) code_files+=("$f") ;;
        CMakeLists.txt | *.cmake) cmake_files+=("$f") ;;
    esac
done

# One stream for the awk part: "D folder", "I path:line:include line", "C path:line:cmake line".
produce_stream() {
    local d rc=0
    for d in "${folders[@]}"; do
        printf 'D %s\n' "$d"
    done
    if ((${#code_files[@]})); then
        grep -naHE '^[[:space:]]*#[[:space:]]*include' -- "${code_files[@]}" | sed 's/^/I /'
        ((PIPESTATUS[0] > 1)) && rc=2
    fi
    if ((${#cmake_files[@]})); then
        grep -naHE 'qorvel_|Qt[0-9]*::' -- "${cmake_files[@]}" | sed 's/^/C /'
        ((PIPESTATUS[0] > 1)) && rc=2
    fi
    return $rc
}

read -r -d '' check_program <<'AWK'
function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

function layers_error(line_no, message) {
    if (line_no > 0)
        print "layers: " LAYERS_SHOWN ":" line_no ": " message
    else
        print "layers: " LAYERS_SHOWN ": " message
    layer_errors++
}

function read_layers(    line, line_no, r, colon, name, n, toks, i) {
    line_no = 0
    while ((r = (getline line < LAYERS)) > 0) {
        line_no++
        sub(/\r$/, "", line)
        sub(/#.*/, "", line)
        if (line ~ /^[ \t]*$/)
            continue
        colon = index(line, ":")
        if (colon == 0) {
            layers_error(line_no, "expected \"folder: allowed folders\"")
            continue
        }
        name = trim(substr(line, 1, colon - 1))
        if (name !~ /^[A-Za-z0-9_]+$/) {
            layers_error(line_no, "\"" name "\" is not a folder name")
            continue
        }
        if (name in line_of) {
            layers_error(line_no, name " is listed twice (first on line " line_of[name] ")")
            continue
        }
        line_of[name] = line_no
        order[++folder_count] = name
        dep_count[name] = 0
        n = split(substr(line, colon + 1), toks)
        for (i = 1; i <= n; i++) {
            if (toks[i] == "[qt]")
                qt[name] = 1
            else if (toks[i] ~ /^[A-Za-z0-9_]+$/)
                dep[name, ++dep_count[name]] = toks[i]
            else
                layers_error(line_no, "\"" toks[i] "\" is neither a folder name nor [qt]")
        }
    }
    if (r < 0) {
        print "layers: cannot read " LAYERS_SHOWN
        exit_code = 2
        return
    }
    close(LAYERS)
}

# Depth-first walk over the allowed edges; an edge back to a folder still on the walk closes a cycle.
function find_cycles(v,    i, w, j, path) {
    state[v] = 1
    walk[++walk_depth] = v
    for (i = 1; i <= dep_count[v]; i++) {
        w = dep[v, i]
        if (!(w in line_of))
            continue
        if (state[w] == 1) {
            path = ""
            for (j = 1; j <= walk_depth; j++)
                if (path != "" || walk[j] == w)
                    path = path walk[j] " -> "
            layers_error(line_of[v], "cycle " path w)
        } else if (state[w] == 0) {
            find_cycles(w)
        }
    }
    walk_depth--
    state[v] = 2
}

function check_layers(    i, j, f, w) {
    for (i = 1; i <= folder_count; i++) {
        f = order[i]
        for (j = 1; j <= dep_count[f]; j++) {
            w = dep[f, j]
            if (!(w in line_of))
                layers_error(line_of[f], f " may use " w ", which is not listed")
        }
    }
    for (i = 1; i <= folder_count; i++)
        if (state[order[i]] == 0)
            find_cycles(order[i])
}

function add_reach(root, v,    i, w) {
    for (i = 1; i <= dep_count[v]; i++) {
        w = dep[v, i]
        if (!((root, w) in allowed)) {
            allowed[root, w] = 1
            add_reach(root, w)
        }
    }
}

function may_use(f, x) {
    return f == x || ((f, x) in allowed)
}

function file_exists(path,    r, line) {
    r = (getline line < path)
    if (r >= 0)
        close(path)
    return r >= 0
}

# Folds "." and ".." out of a path relative to the source folder; "" when it leaves the source folder.
function normalize(path,    n, parts, i, depth, kept, out) {
    n = split(path, parts, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".")
            continue
        if (parts[i] == "..") {
            if (depth == 0)
                return ""
            depth--
        } else {
            kept[++depth] = parts[i]
        }
    }
    out = ""
    for (i = 1; i <= depth; i++)
        out = out (i > 1 ? "/" : "") kept[i]
    return out
}

function first_part(path,    slash) {
    slash = index(path, "/")
    return slash ? substr(path, 1, slash - 1) : ""
}

function dir_of(path) {
    sub(/\/[^\/]*$/, "", path)
    return path
}

function violation(where, what, folder, target) {
    print "layers: " SRC_SHOWN "/" where " " what ": " folder " may not use " target
    violations++
}

# Splits "path:line:text" into the globals cur_path, cur_line and cur_text.
function split_grep_line(s,    c) {
    c = index(s, ":")
    cur_path = substr(s, 1, c - 1)
    s = substr(s, c + 1)
    c = index(s, ":")
    cur_line = substr(s, 1, c - 1)
    cur_text = substr(s, c + 1)
    sub(/\r$/, "", cur_text)
}

function check_include(    f, text, open_char, close_char, end, target, shown, local_path, resolved, x) {
    f = first_part(cur_path)
    if (!(f in line_of))
        return
    text = cur_text
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
    open_char = substr(text, 1, 1)
    if (open_char == "\"")
        close_char = "\""
    else if (open_char == "<")
        close_char = ">"
    else
        return
    end = index(substr(text, 2), close_char)
    if (end == 0)
        return
    target = substr(text, 2, end - 1)
    shown = open_char target close_char

    resolved = ""
    if (open_char == "\"") {
        local_path = normalize(dir_of(cur_path) "/" target)
        if (local_path != "" && file_exists(local_path))
            resolved = local_path
    }
    if (resolved == "")
        resolved = normalize(target)

    if (target ~ /^Q[A-Za-z]/ && (open_char == "<" || !file_exists(resolved))) {
        if (!(f in qt))
            violation(cur_path ":" cur_line, "includes " shown, f, "Qt")
        return
    }
    x = first_part(resolved)
    if (x != "" && (x in line_of) && !may_use(f, x))
        violation(cur_path ":" cur_line, "includes " shown, f, x)
}

function check_cmake(    f, text, token, x, before) {
    f = first_part(cur_path)
    if (!(f in line_of))
        return
    text = cur_text
    sub(/#.*/, "", text)
    while (match(text, /qorvel_[A-Za-z0-9_]+/)) {
        token = substr(text, RSTART, RLENGTH)
        before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
        text = substr(text, RSTART + RLENGTH)
        if (before ~ /[A-Za-z0-9_]/)
            continue
        x = substr(token, 8)
        if ((x in line_of) && !may_use(f, x))
            violation(cur_path ":" cur_line, "links " token, f, x)
    }
    if (f in qt)
        return
    text = cur_text
    sub(/#.*/, "", text)
    while (match(text, /Qt[0-9]*::[A-Za-z0-9_]+/)) {
        token = substr(text, RSTART, RLENGTH)
        before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
        text = substr(text, RSTART + RLENGTH)
        if (before !~ /[A-Za-z0-9_]/)
            violation(cur_path ":" cur_line, "links " token, f, "Qt")
    }
}

BEGIN {
    exit_code = 0
    read_layers()
    if (exit_code == 0)
        check_layers()
    if (exit_code == 0 && layer_errors > 0)
        exit_code = 1
    # A broken layers file stops the check; the tree is still read to the end, so grep never writes into a closed pipe.
    if (exit_code == 0)
        for (i = 1; i <= folder_count; i++)
            add_reach(order[i], order[i])
}

exit_code != 0 {
    next
}

{
    tag = substr($0, 1, 1)
    rest = substr($0, 3)
    if (tag == "D") {
        seen_folders++
        if (!(rest in line_of)) {
            print "layers: " SRC_SHOWN "/" rest " is not listed in " LAYERS_SHOWN
            violations++
        }
    } else if (tag == "I") {
        split_grep_line(rest)
        check_include()
    } else if (tag == "C") {
        split_grep_line(rest)
        check_cmake()
    }
}

END {
    if (exit_code != 0)
        exit exit_code
    if (violations > 0)
        exit 1
    print "layers: " seen_folders + 0 " folders clean"
}
AWK

produce_stream | awk -v LAYERS="$layers_path" -v LAYERS_SHOWN="$layers_arg" -v SRC_SHOWN="$shown_src" \
    "$check_program"
status=("${PIPESTATUS[@]}")
if ((status[0] != 0)); then
    echo "layers: cannot read every file under $src_arg" >&2
    exit 2
fi
exit "${status[1]}"
