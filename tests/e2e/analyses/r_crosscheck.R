# Recomputes with R the specificities and the chi-square files that the workbench wrote into the
# folder given as argument, and fails on any value that differs by more than 1e-12 relative (double
# precision) or 1e-6 (the single-precision sums of rows and columns).
args <- commandArgs(trailingOnly = TRUE)
dir <- args[1]
failures <- 0

fields <- function(path) strsplit(readLines(path, encoding = "latin1"), "\t", fixed = TRUE)
num <- function(s) as.numeric(sub(",", ".", s, fixed = TRUE))
agree <- function(what, got, want, tol) {
  if (length(got) != length(want)) {
    cat(what, ": ", length(got), " values written, ", length(want), " expected\n", sep = "")
    failures <<- failures + 1
    return(invisible())
  }
  bad <- abs(got - want) > tol * pmax(abs(want), 1)
  if (any(bad)) {
    cat(what, ": differ at ", paste(which(bad), collapse = " "), "\n", sep = "")
    failures <<- failures + 1
  }
}

# Specificities: E = F / N_ref x n, z = (f - E) / sqrt(E), until the first frequency of 5 or less.
ref <- fields(file.path(dir, "REFERENCE.txt"))
spec <- fields(file.path(dir, "SPECIFIQUE.txt"))
ref_words <- sapply(ref, `[`, 1)
ref_freq <- as.numeric(sapply(ref, `[`, 2))
spec_freq <- as.numeric(sapply(spec, `[`, 2))
n_ref <- sum(ref_freq)
n <- sum(spec_freq)
words <- character(0); e <- numeric(0); z <- numeric(0)
for (i in seq_along(spec)) {
  f <- spec_freq[i]
  if (f <= 5) break
  at <- match(spec[[i]][1], ref_words)
  if (is.na(at)) next
  ei <- ref_freq[at] / n_ref * n
  if (ei <= 0) next
  words <- c(words, spec[[i]][1]); e <- c(e, ei); z <- c(z, (f - ei) / sqrt(ei))
}
out <- fields(file.path(dir, "SPECIFICITES.txt"))
if (!identical(sapply(out, `[`, 1), words)) {
  cat("SPECIFICITES.txt: words differ\n"); failures <- failures + 1
}
agree("SPECIFICITES.txt E", num(sapply(out, `[`, 3)), e, 1e-12)
agree("SPECIFICITES.txt z", num(sapply(out, `[`, 4)), z, 1e-12)

# Chi-square: residuals capped at +10 off the cells whose row label equals their column label, which
# stay out of the sums; pairs of rows by chisq.test on their non-zero columns.
lines <- fields(file.path(dir, "TABLE.txt"))
cols <- lines[[1]][-1]
rows <- sapply(lines[-1], `[`, 1)
x <- t(sapply(lines[-1], function(l) as.numeric(l[-1])))
e <- outer(rowSums(x), colSums(x)) / sum(x)
r <- (x - e) / sqrt(e)
same <- outer(rows, cols, "==")
r[r > 10] <- 10
r2 <- r^2 * !same
chi <- fields(file.path(dir, "TABLE", "CHI-DEUX.txt"))
agree("CHI-DEUX.txt rows", num(sapply(chi[seq_along(rows)], `[`, 2)), rowSums(r2), 1e-6)
agree("CHI-DEUX.txt columns", num(sapply(chi[length(rows) + 1 + seq_along(cols)], `[`, 2)), colSums(r2), 1e-6)
pairs <- fields(file.path(dir, "TABLE", "CHI-DEUX-PAIRES.txt"))
want <- sapply(pairs, function(p) {
  i <- match(p[1], rows); k <- match(p[2], rows)
  used <- which(x[i, ] + x[k, ] > 0)
  unname(suppressWarnings(chisq.test(rbind(x[i, used], x[k, used]), correct = FALSE))$statistic)
})
agree("CHI-DEUX-PAIRES.txt", num(sapply(pairs, `[`, 3)), want, 1e-12)
if (length(pairs) != length(rows) * (length(rows) - 1)) {
  cat("CHI-DEUX-PAIRES.txt: ", length(pairs), " pairs\n", sep = ""); failures <- failures + 1
}

cat("checked", length(words), "specificities,", length(rows) + length(cols), "sums,", length(pairs), "pairs\n")
quit(status = if (failures == 0) 0 else 1)
